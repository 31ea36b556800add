#!/usr/bin/env bash
# Runs every Ruby test file under Wine's Ruby against the Windows build:
#
#   tools/windows/run-tests.sh [BUILD_DIR] [TEST_FILE...]
#
# The Windows Ruby is the one BUILD_DIR was configured with (KAVRO_WIN_RUBY
# in its CMake cache): Ruby 3.1 for build-win64, Ruby 2.7 for build-win64-27.
#
# Each file runs in its own Ruby process. KAVRO_WINE_JOBS (default 2) files
# run at a time, each worker in a fresh Wine prefix of its own with the null
# graphics driver: one prefix is one desktop, so tests that activate windows
# or type keys never meet another file's windows. Prints each file's result
# in the order given, then the skipped tests with their reasons; exits
# non-zero when a file fails.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
build=$(cd "${1:-build-win64}" && pwd) || { echo "run-tests: no build directory ${1:-build-win64}" >&2; exit 1; }
shift || true
files=("$@")
KAVRO_WIN_RUBY=$(sed -n 's/^KAVRO_WIN_RUBY:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null)
[ -x "$KAVRO_WIN_RUBY/bin/ruby.exe" ] ||
  { echo "run-tests: $build names no Windows Ruby (KAVRO_WIN_RUBY in its CMakeCache.txt)" >&2; exit 1; }
export KAVRO_WIN_RUBY
ruby_version=$(basename "$(ls -d "$KAVRO_WIN_RUBY"/include/ruby-* | head -n1)")
echo "Windows leg: $build on $ruby_version ($KAVRO_WIN_RUBY)"
for variant in kavrolib32_win64 kavrolib27_win64; do
  [ -f "$build/$variant.so" ] && printf '  %s: %s\n' "$variant.so" "$(sha256sum "$build/$variant.so" | cut -c1-16)"
done
[ ${#files[@]} -gt 0 ] || files=(test/ruby/*_test.rb examples/*_test.rb)
jobs=${KAVRO_WINE_JOBS:-2}
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
[ "$jobs" -le ${#files[@]} ] || jobs=${#files[@]}

logs=$(mktemp -d "${TMPDIR:-/tmp}/kavrolib-wine-logs.XXXXXX")

# Worker w runs files w, w + jobs, w + 2 * jobs, ... in a prefix of its own;
# for each it leaves NAME.log and NAME.result ("STATUS SECONDS").
worker() {
  local w=$1
  (
    . tools/windows/wine-env.sh
    if ! kavro_wine_start; then
      for ((k = w; k < ${#files[@]}; k += jobs)); do
        name=$(basename "${files[$k]}" .rb)
        echo "Wine could not be started for this file" >"$logs/$name.log"
        echo "1 0" >"$logs/$name.result"
      done
      exit 1
    fi
    trap kavro_wine_stop EXIT
    for ((k = w; k < ${#files[@]}; k += jobs)); do
      file=${files[$k]}
      name=$(basename "$file" .rb)
      started=$(date +%s)
      KAVRO_BUILD_DIR="$build" timeout 600 \
        wine "$KAVRO_WIN_RUBY/bin/ruby.exe" -W:no-experimental -I"$build" -Isim/lib -Iloader -Itest/ruby "$file" --verbose \
        >"$logs/$name.log" 2>&1 </dev/null
      echo "$? $(( $(date +%s) - started ))" >"$logs/$name.result"
    done
  )
}

for ((w = 0; w < jobs; w++)); do
  worker "$w" &
done
wait

failed=()
for file in "${files[@]}"; do
  name=$(basename "$file" .rb)
  log="$logs/$name.log"
  read -r status secs <"$logs/$name.result" 2>/dev/null || { status=1; secs=0; }
  summary=$(grep -E '^[0-9]+ runs, ' "$log" 2>/dev/null | tail -n1)
  if [ "$status" -eq 0 ]; then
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
