# Wine for the Windows leg: a fresh, headless WINEPREFIX per run and the
# Windows Ruby run inside it.
#
# Source it and use the functions:
#
#   . tools/windows/wine-env.sh
#   kavro_wine_start                      # fresh prefix, services running
#   kavro_wine_ruby -Ibuild-win64 -e 'p RUBY_PLATFORM'
#   kavro_wine_stop                       # stops wineserver, removes prefix
#
# or run one Ruby command from scratch (start, run, stop; exit status is
# Ruby's):
#
#   tools/windows/wine-env.sh ruby -e 'p 1 + 1'
#
# KAVRO_WIN_RUBY names the Windows Ruby prefix; when unset the cached build
# from tools/windows/build-ruby.sh is used (built first if missing).
# KAVRO_WINE_KEEP_PREFIX=1 keeps the prefix (~700 MB) after stopping.
#
# Wine's services (wineserver, and the processes wineboot starts) are
# started detached from stdout/stderr here, before any Ruby runs: started by
# the first `wine` command they would inherit its stdout and keep a pipe
# such as `wine ... | tail` open forever.

_kavro_wine_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

_kavro_wine_say() { printf 'wine-env: %s\n' "$*" >&2; }

# Sets the environment Wine runs with: quiet, no Mono/Gecko installers, no
# sound driver, no menu builder (it writes menu and desktop entries into the
# user's real home), no X display (the null graphics driver is set per
# prefix).
kavro_wine_env() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv=d;winemenubuilder.exe=d"
  export WINEARCH=win64
  unset DISPLAY WAYLAND_DISPLAY
}

# kavro_wine_start [DIR]: creates a fresh prefix (in DIR, which must not
# exist or be empty, or in a new directory under ${TMPDIR:-/var/tmp}), boots
# it with the null graphics driver and leaves wineserver running.
kavro_wine_start() {
  local dir=${1:-}
  command -v wine >/dev/null 2>&1 && command -v wineserver >/dev/null 2>&1 || {
    _kavro_wine_say "wine not found; run tools/windows/deps.sh"
    return 1
  }
  if [ -z "${KAVRO_WIN_RUBY:-}" ]; then
    KAVRO_WIN_RUBY=$("$_kavro_wine_dir/build-ruby.sh" | tail -n1) || {
      _kavro_wine_say "no Windows Ruby (tools/windows/build-ruby.sh failed)"
      return 1
    }
    export KAVRO_WIN_RUBY
  fi
  [ -x "$KAVRO_WIN_RUBY/bin/ruby.exe" ] || {
    _kavro_wine_say "no ruby.exe under KAVRO_WIN_RUBY=$KAVRO_WIN_RUBY"
    return 1
  }
  if [ -n "$dir" ]; then
    if [ -e "$dir" ] && [ -n "$(ls -A "$dir" 2>/dev/null)" ]; then
      _kavro_wine_say "$dir is not empty; a run needs a fresh prefix"
      return 1
    fi
    mkdir -p "$dir" || return 1
  else
    dir=$(mktemp -d "${TMPDIR:-/var/tmp}/kavrolib-wine.XXXXXX") || return 1
  fi
  kavro_wine_env
  export WINEPREFIX=$dir
  export KAVRO_WINE_PREFIX_CREATED=$dir

  wineserver -p >/dev/null 2>&1 </dev/null
  if ! wineboot -i >/dev/null 2>&1 </dev/null; then
    _kavro_wine_say "wineboot failed in $WINEPREFIX"
    kavro_wine_stop
    return 1
  fi
  # Windows get created without an X display only with the null driver.
  if ! wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
      >/dev/null 2>&1 </dev/null; then
    _kavro_wine_say "could not select the null graphics driver"
    kavro_wine_stop
    return 1
  fi
  # The desktop that wineboot -i started came up on the X11 driver without a
  # display, and CreateWindowExW then fails (NULL, last error 0) for the
  # whole session. Restart the services so the desktop uses the null driver.
  wineserver -k >/dev/null 2>&1 </dev/null || true
  wineserver -w >/dev/null 2>&1 </dev/null || true
  wineserver -p >/dev/null 2>&1 </dev/null
  if ! wineboot >/dev/null 2>&1 </dev/null; then
    _kavro_wine_say "restarting Wine in $WINEPREFIX failed"
    kavro_wine_stop
    return 1
  fi
}

# kavro_wine_ruby ARGS...: runs the Windows ruby.exe under Wine; stdout,
# stderr and the exit status are Ruby's.
kavro_wine_ruby() {
  [ -n "${WINEPREFIX:-}" ] && [ -n "${KAVRO_WIN_RUBY:-}" ] || {
    _kavro_wine_say "call kavro_wine_start first"
    return 1
  }
  wine "$KAVRO_WIN_RUBY/bin/ruby.exe" "$@"
}

# kavro_wine_stop: stops this prefix's wineserver and everything Wine runs
# in it; removes the prefix if kavro_wine_start created it.
kavro_wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 </dev/null || true
  wineserver -w >/dev/null 2>&1 </dev/null || true
  if [ -n "${KAVRO_WINE_PREFIX_CREATED:-}" ] && [ "${KAVRO_WINE_KEEP_PREFIX:-0}" != 1 ]; then
    rm -rf "$KAVRO_WINE_PREFIX_CREATED"
  fi
  unset WINEPREFIX KAVRO_WINE_PREFIX_CREATED
}

# Run as a command: `wine-env.sh ruby ARGS...`.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  if [ "${1:-}" != ruby ]; then
    echo "usage: $0 ruby ARGS...   (or source it for kavro_wine_start/_ruby/_stop)" >&2
    exit 2
  fi
  shift
  trap kavro_wine_stop EXIT
  trap 'exit 130' INT TERM HUP
  kavro_wine_start || exit 1
  kavro_wine_ruby "$@"
  exit $?
fi
