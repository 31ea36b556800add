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
# or type keys never meet another file's windows. A file that fails runs
# once more, alone in a fresh prefix (KAVRO_WINE_AGAIN=0: not at all), and
# fails the leg only when it fails again. Prints each file's result in the
# order given (both runs of a file run again), the skipped tests with their
# reasons, then the logs of every failed run; exits non-zero when a file
# failed both times.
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

# The status recorded for a run that ended with 0 but without minitest's
# report of a pass.
NO_REPORT=254
logs=$(mktemp -d "${TMPDIR:-/tmp}/kavrolib-wine-logs.XXXXXX")

# Runs the given files one after another in a fresh prefix of their own;
# for each leaves NAME.log and NAME.result ("STATUS SECONDS"), or with a
# suffix (the second run) NAME.again.log and NAME.again.result.
run_files() {
  local suffix=$1
  shift
  (
    . tools/windows/wine-env.sh
    if ! kavro_wine_start; then
      for file in "$@"; do
        name=$(basename "$file" .rb)
        echo "Wine could not be started for this file" >"$logs/$name$suffix.log"
        echo "1 0" >"$logs/$name$suffix.result"
      done
      exit 1
    fi
    trap kavro_wine_stop EXIT
    for file in "$@"; do
      name=$(basename "$file" .rb)
      started=$(date +%s)
      KAVRO_BUILD_DIR="$build" timeout 600 \
        wine "$KAVRO_WIN_RUBY/bin/ruby.exe" -W:no-experimental -I"$build" -Isim/lib -Iloader -Itest/ruby "$file" --verbose \
        >"$logs/$name$suffix.log" 2>&1 </dev/null
      status=$?
      # A process can end with status 0 before minitest reports (killed, or
      # exiting from inside a test): only a report of no failures and no
      # errors is a pass.
      if [ "$status" -eq 0 ] &&
          ! grep -q -E '^[0-9]+ runs, [0-9]+ assertions, 0 failures, 0 errors' "$logs/$name$suffix.log"; then
        status=$NO_REPORT
      fi
      echo "$status $(( $(date +%s) - started ))" >"$logs/$name$suffix.result"
    done
  )
}

# Worker w runs files w, w + jobs, w + 2 * jobs, ...
for ((w = 0; w < jobs; w++)); do
  share=()
  for ((k = w; k < ${#files[@]}; k += jobs)); do share+=("${files[$k]}"); done
  run_files "" "${share[@]}" &
done
wait

# STATUS SECONDS of a file's run (1 0 when the run left no result).
result_of() {
  local status secs
  read -r status secs <"$logs/$1.result" 2>/dev/null || { status=1; secs=0; }
  echo "$status $secs"
}

summary_of() {
  grep -E '^[0-9]+ runs, ' "$logs/$1.log" 2>/dev/null | tail -n1
}

status_of() {
  result_of "$1" | cut -d' ' -f1
}

# How a failed run ended, for the report.
ending_of() {
  local status
  status=$(status_of "$1")
  if [ "$status" -eq "$NO_REPORT" ]; then echo "exit 0 without a report of a pass"; else echo "exit $status"; fi
}

# The failures and errors of a run's log (without minitest's own frames);
# when the run did not finish, the end of the log instead (without the lines
# of the tests that passed and the skips).
show_log() {
  local log="$logs/$1.log"
  if [ ! -s "$log" ]; then
    echo "    (the process printed nothing)"
  elif grep -q -E '^[0-9]+ runs, ' "$log"; then
    awk '/^  [0-9]+\) (Failure|Error):/ { keep = 1 } /^  [0-9]+\) Skipped:/ { keep = 0 } keep' "$log" |
      grep -v -E '/minitest(\.rb|/)' | head -n 80 | sed 's/^/    /'
  else
    echo "    (the run did not finish) ... end of the log:"
    awk '/^  [0-9]+\) Skipped:/ { skip = 1 } /^$/ { skip = 0 } !skip && !/^[^ ]+#test_[^ ]+ = [0-9.]+ s = \.$/' "$log" |
      grep -v -E '/minitest(\.rb|/)' | tail -n 40 | sed 's/^/    /'
  fi
}

# A file that failed runs once more, alone, in a fresh prefix (unless
# KAVRO_WINE_AGAIN=0). It fails the leg only when it fails again; a pass on
# the second run is reported with the first run's log, and named at the end.
first_failed=()
for file in "${files[@]}"; do
  [ "$(status_of "$(basename "$file" .rb)")" -eq 0 ] || first_failed+=("$file")
done
if [ ${#first_failed[@]} -gt 0 ] && [ "${KAVRO_WINE_AGAIN:-1}" != 0 ]; then
  run_files ".again" "${first_failed[@]}"
fi

failed=()
flaky=()
for file in "${files[@]}"; do
  name=$(basename "$file" .rb)
  read -r status secs <<<"$(result_of "$name")"
  if [ "$status" -eq 0 ]; then
    printf 'pass  %-32s %4ss  %s\n' "$name" "$secs" "$(summary_of "$name")"
    continue
  fi
  printf 'FAIL  %-32s %4ss  %s (%s)\n' "$name" "$secs" "$(summary_of "$name")" "$(ending_of "$name")"
  if [ -f "$logs/$name.again.result" ]; then
    read -r again_status again_secs <<<"$(result_of "$name.again")"
    if [ "$again_status" -eq 0 ]; then
      printf 'pass  %-32s %4ss  %s (run again)\n' "$name" "$again_secs" "$(summary_of "$name.again")"
      flaky+=("$name")
      continue
    fi
    printf 'FAIL  %-32s %4ss  %s (run again, %s)\n' "$name" "$again_secs" "$(summary_of "$name.again")" "$(ending_of "$name.again")"
  fi
  failed+=("$name")
done

first_logs=()
for file in "${files[@]}"; do first_logs+=("$logs/$(basename "$file" .rb).log"); done
skips=$(grep -h -A2 -E '^  [0-9]+\) Skipped:' "${first_logs[@]}" 2>/dev/null | grep -v -E '^--$')
if [ -n "$skips" ]; then
  echo
  echo "Skipped under Wine, with the reasons:"
  echo "$skips" | sed 's/^/  /'
fi

# The logs of the failed runs come last, where a report cut to its head and
# its tail still shows them.
for name in "${flaky[@]}" "${failed[@]}"; do
  echo
  echo "---- $name under Wine, first run ($(ending_of "$name")):"
  show_log "$name"
  if [ -f "$logs/$name.again.result" ] && [ "$(status_of "$name.again")" -ne 0 ]; then
    echo "---- $name under Wine, run again ($(ending_of "$name.again")):"
    show_log "$name.again"
  fi
done
rm -rf "$logs"

if [ ${#flaky[@]} -gt 0 ]; then
  echo
  echo "failed under Wine, then passed when run again: ${flaky[*]}"
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "failed under Wine: ${failed[*]}"
  exit 1
fi
