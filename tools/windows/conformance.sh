#!/usr/bin/env bash
# Runs the Win32 substitute's native tests against real Win32: the Windows
# build's kavro_win32_conformance.exe under Wine, in a fresh prefix with the
# null graphics driver (tools/windows/wine-env.sh).
#
#   tools/windows/conformance.sh [BUILD_DIR] [GTEST_ARGS...]
#
# BUILD_DIR defaults to build-win64 (make windows builds the exe there).
# Exits non-zero when a test fails or the exe does not run to its end.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
build=$(cd "${1:-build-win64}" 2>/dev/null && pwd) || {
  echo "conformance: no build directory ${1:-build-win64}" >&2
  exit 1
}
shift || true
exe="$build/kavro_win32_conformance.exe"
[ -f "$exe" ] || {
  echo "conformance: $exe not built (make windows; it needs GoogleTest's sources, Debian package googletest)" >&2
  exit 1
}

. tools/windows/wine-env.sh
kavro_wine_start || exit 1
trap kavro_wine_stop EXIT

timeout 600 wine "$exe" --gtest_brief=1 "$@" </dev/null
status=$?
if [ $status -ne 0 ]; then
  echo "conformance: failed under Wine (exit $status)" >&2
  exit 1
fi
