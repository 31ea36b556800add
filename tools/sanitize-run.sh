#!/usr/bin/env bash
# Runs one command against the sanitizer build (`make test-sanitize` runs each
# test through it; a developer can run a single Ruby file the same way):
#
#   tools/sanitize-run.sh [--leaks] COMMAND [ARG...]
#   KAVRO_BUILD_DIR=build-sanitize tools/sanitize-run.sh \
#     ruby -Ibuild-sanitize -Isim/lib -Itest/ruby test/ruby/extension_load_test.rb
#
# Debian's ruby is not built with AddressSanitizer, and its runtime must be the
# first library in a process that loads the sanitized extensions, so it is
# preloaded (LD_PRELOAD); UBSan's runtime comes in with the libraries that need
# it. The environment carries over to the processes the command starts (the
# Ruby tests start fresh interpreters), so they run the same way.
#
# Every finding ends the process that met it with exit status 1 and the report
# on its standard error: AddressSanitizer halts on its first error, and the
# build makes UBSan findings fatal (cmake/Sanitize.cmake). A test fails when
# its own process ends so; the Ruby tests assert that the interpreters they
# start succeed and show their standard error when they do not.
#
# Leak detection is off unless --leaks is given. Ruby 3.1 does not free its
# heap at exit, and every allocation an extension makes happens below a Ruby
# frame, so leak reports from a Ruby process would be Ruby's own, and a
# suppression of them would hide ours as well. The native tests (--leaks) are
# our own program: there only allocations made through the embedded Ruby VM
# are let go (tools/sanitize-lsan.supp).
#
# KAVRO_ASAN_RUNTIME names the runtime (CMake sets it from the compiler of the
# build); otherwise it is asked of ${CXX:-g++}.
set -euo pipefail

leaks=0
if [ "${1:-}" = --leaks ]; then
  leaks=1
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--leaks] COMMAND [ARG...]" >&2; exit 2; }

runtime=${KAVRO_ASAN_RUNTIME:-$("${CXX:-g++}" -print-file-name=libasan.so)}
[ -f "$runtime" ] || { echo "sanitize-run: no AddressSanitizer runtime at '$runtime'" >&2; exit 2; }

# use_sigaltstack=0: Ruby gives each of its threads an alternate signal stack
# of its own (to report stack overflows); AddressSanitizer would take that
# stack for the one it set up and unmap it when the thread ends, which fails
# and aborts the process. Without its own stacks it leaves Ruby's alone.
asan="halt_on_error=1:abort_on_error=0:detect_leaks=$leaks:use_sigaltstack=0"
if [ $leaks -eq 1 ]; then
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/sanitize-lsan.supp:print_suppressions=0"
fi
export ASAN_OPTIONS="$asan${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LD_PRELOAD="$runtime${LD_PRELOAD:+:$LD_PRELOAD}"
exec "$@"
