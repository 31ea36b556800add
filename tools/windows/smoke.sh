#!/usr/bin/env bash
# Proves the Windows chain end to end: cross-compiles tools/windows/smoke
# with cmake/mingw-w64.cmake against the cached Windows Ruby, then loads it
# in ruby.exe under Wine, where it creates a real window. Prints "true".
#
#   tools/windows/smoke.sh
#
# Uses KAVRO_WIN_RUBY when set, else the cache of tools/windows/build-ruby.sh
# (building it if missing). Needs what tools/windows/deps.sh installs.
# Everything it builds lives in a temporary directory that is removed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

for tool in cmake x86_64-w64-mingw32-g++-posix wine wineserver; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "smoke.sh: '$tool' not found; run tools/windows/deps.sh" >&2
    exit 1
  }
done

if [ -z "${KAVRO_WIN_RUBY:-}" ]; then
  KAVRO_WIN_RUBY=$("$here/build-ruby.sh" | tail -n1)
fi
export KAVRO_WIN_RUBY

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kavrolib-smoke.XXXXXX")
. "$here/wine-env.sh"
cleanup() {
  kavro_wine_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

log=$work/build.log
if ! { cmake -S "$here/smoke" -B "$work/build" \
         -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
         -DKAVRO_WIN_RUBY="$KAVRO_WIN_RUBY" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$work/build"; } >"$log" 2>&1; then
  echo "smoke.sh: building the smoke extension failed:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
ext=$work/build/kavro_smoke.so
[ -f "$ext" ] || { echo "smoke.sh: $ext was not built" >&2; exit 1; }

# A DLL that needs mingw runtime DLLs would fail to load under Wine with an
# unhelpful message; say which one instead.
if command -v x86_64-w64-mingw32-objdump >/dev/null 2>&1; then
  extra=$(x86_64-w64-mingw32-objdump -p "$ext" | sed -n 's/^\s*DLL Name: //p' |
    grep -Eiv '^(kernel32|user32|msvcrt|x64-msvcrt-ruby310|api-ms-win-.*)\.dll$' || true)
  if [ -n "$extra" ]; then
    echo "smoke.sh: kavro_smoke.so needs unexpected DLLs: $extra" >&2
    exit 1
  fi
fi

kavro_wine_start "$work/wine"
status=0
out=$(timeout 180 bash -c '. "$1"; shift; kavro_wine_ruby "$@"' _ "$here/wine-env.sh" \
  -I"$work/build" -e 'require "kavro_smoke"; p KavroSmoke.check') || status=$?
out=${out//$'\r'/}
echo "$out"
if [ "$status" -ne 0 ] || [ "$out" != true ]; then
  echo "smoke.sh: ruby.exe under Wine exited with $status, printed '$out' (expected true)" >&2
  exit 1
fi
