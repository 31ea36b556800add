#!/usr/bin/env bash
# Runs every Ruby test file under Wine's Ruby against the Windows build:
#
#   tools/windows/run-tests.sh [BUILD_DIR] [TEST_FILE...]
#
# Each file runs in its own Ruby process, in one fresh Wine prefix with the
# null graphics driver. Prints each file's result, then the skipped tests
# with their reasons; exits non-zero when a file fails.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
build=$(cd "${1:-build-win64}" && pwd) || { echo "run-tests: no build directory ${1:-build-win64}" >&2; exit 1; }
shift || true
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(test/ruby/*_test.rb)

. tools/windows/wine-env.sh
kavro_wine_start || exit 1
trap kavro_wine_stop EXIT

logs=$(mktemp -d "${TMPDIR:-/tmp}/kavrolib-wine-logs.XXXXXX")
failed=()
for file in "${files[@]}"; do
  name=$(basename "$file" .rb)
  log="$logs/$name.log"
  started=$(date +%s)
  KAVRO_BUILD_DIR="$build" timeout 600 \
    wine "$KAVRO_WIN_RUBY/bin/ruby.exe" -W:no-experimental -I"$build" -Isim/lib -Itest/ruby "$file" --verbose >"$log" 2>&1 </dev/null
  status=$?
  secs=$(( $(date +%s) - started ))
  summary=$(grep -E '^[0-9]+ runs, ' "$log" | tail -n1)
  if [ $status -eq 0 ]; then
    printf 'pass  %-32s %4ss  %s\n' "$name" "$secs" "$summary"
  else
    printf 'FAIL  %-32s %4ss  %s (exit %s)\n' "$name" "$secs" "$summary" "$status"
    failed+=("$name")
    grep -v -E '^(\S+#test_\S+ = [0-9.]+ s = \.)$' "$log" | tail -n 60 | sed 's/^/    /'
  fi
done

skips=$(grep -h -A2 -E '^  [0-9]+\) Skipped:' "$logs"/*.log 2>/dev/null | grep -v -E '^--$')
if [ -n "$skips" ]; then
  echo
  echo "Skipped under Wine, with the reasons:"
  echo "$skips" | sed 's/^/  /'
fi
rm -rf "$logs"

if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "failed under Wine: ${failed[*]}"
  exit 1
fi
