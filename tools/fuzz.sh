#!/usr/bin/env bash
# Fuzzes what reads input from other processes for a bounded time with
# clang's libFuzzer under AddressSanitizer and UBSan (leak detection
# included): the literal reader (the default) or the user message record
# reader. Exits non-zero when the fuzzer finds a crash, a leak, undefined
# behaviour, a time-out or an input that reads back differently; the input
# that did it is left in the artifact folder it names.
#
#   tools/fuzz.sh                       # the literal reader, 60 s
#   tools/fuzz.sh user_message          # the user message record reader
#   FUZZ_SECONDS=300 tools/fuzz.sh
#
# Installs clang and the compiler runtime that holds libFuzzer from Debian's
# packages when they are missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
out=${FUZZ_BUILD_DIR:-$root/build/fuzz}
name=${1:-literal_reader}
case "$name" in
  literal_reader)
    sources=("$root/core/literal_reader.cpp")
    options=(-dict="$root/fuzz/literal_reader.dict") ;;
  user_message)
    sources=("$root/core/user_message.cpp" "$root/core/literal_reader.cpp")
    options=() ;;
  *)
    echo "fuzz.sh: no fuzz target $name (literal_reader, user_message)" >&2
    exit 2 ;;
esac

bash "$root/tools/deps.sh" clang-14 libclang-rt-14-dev
cxx=$(command -v clang++-14 || command -v clang++)

out="$out/$name"
mkdir -p "$out/artifacts" "$out/corpus"
target="$out/${name}_fuzz"
"$cxx" -std=c++17 -g -O1 -I"$root" \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
  "$root/fuzz/${name}_fuzz.cpp" "${sources[@]}" -o "$target"

# New inputs go to the working corpus under the build folder; the seeds in the
# tree are only read.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
"$target" "$out/corpus" "$root/fuzz/corpus/$name" \
  "${options[@]}" \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1
