#!/usr/bin/env bash
# Fuzzes the literal reader for a bounded time with clang's libFuzzer under
# AddressSanitizer and UBSan (leak detection included). Exits non-zero when
# the fuzzer finds a crash, a leak, undefined behaviour, a time-out or a text
# that reads back differently; the input that did it is left in the artifact
# folder it names.
#
#   tools/fuzz.sh              # 60 s
#   FUZZ_SECONDS=300 tools/fuzz.sh
#
# Installs clang and the compiler runtime that holds libFuzzer from Debian's
# packages when they are missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
out=${FUZZ_BUILD_DIR:-$root/build/fuzz}

bash "$root/tools/deps.sh" clang-14 libclang-rt-14-dev
cxx=$(command -v clang++-14 || command -v clang++)

mkdir -p "$out/artifacts" "$out/corpus"
target="$out/literal_reader_fuzz"
"$cxx" -std=c++17 -g -O1 -I"$root" \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
  "$root/fuzz/literal_reader_fuzz.cpp" "$root/core/literal_reader.cpp" -o "$target"

# New inputs go to the working corpus under the build folder; the seeds in the
# tree are only read.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
"$target" "$out/corpus" "$root/fuzz/corpus/literal_reader" \
  -dict="$root/fuzz/literal_reader.dict" \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1
