#!/usr/bin/env bash
# Cross-builds a Windows Ruby (x64-mingw32) from one of Debian's Ruby source
# packages and caches the installed tree outside the repository, keyed by the
# source package version:
#
#   tools/windows/build-ruby.sh [ruby3.1|ruby2.7]     (default ruby3.1)
#   ${KAVRO_CACHE_DIR:-/var/cache/kavrolib}/ruby-win64-<source-version>/
#
# ruby3.1 (bookworm) runs the Windows leg's tests; ruby2.7 (bullseye, 2.7.4)
# is the Ruby the host's 2021 to 2023 releases embed, and its DLL carries the
# host's name, x64-msvcrt-ruby270.dll, so the reduced build made against the
# host's SDK loads into it.
#
# The last line of stdout is always the install prefix, so a Makefile can do
#   WIN_RUBY := $(shell tools/windows/build-ruby.sh | tail -n1)
# Progress goes to stderr; the build's own output goes to a log file next to
# the cache, whose tail is printed when something fails.
#
# When the cache is present the script prints its path and exits. The tree
# is installed under a staging directory and renamed into place as the last
# step, so an interrupted or failed build never leaves something that looks
# like a finished cache. Needs what tools/windows/deps.sh installs.
set -euo pipefail

CACHE_ROOT=${KAVRO_CACHE_DIR:-/var/cache/kavrolib}
SRC_PACKAGE=${1:-ruby3.1}
JOBS=${KAVRO_RUBY_JOBS:-2}

say() { printf 'build-ruby.sh: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

case "$SRC_PACKAGE" in
  ruby3.1 | ruby2.7) ;;
  *) die "unknown source package '$SRC_PACKAGE' (ruby3.1 or ruby2.7)" ;;
esac

for tool in apt-get apt-cache dpkg-source autoconf x86_64-w64-mingw32-gcc ruby bison make flock setsid; do
  command -v "$tool" >/dev/null 2>&1 || die "'$tool' not found; run tools/windows/deps.sh first"
done

# The version `apt-get source` fetches: the newest one the deb-src indexes
# offer (apt-cache answers far faster than `apt-get source --print-uris`).
VERSION=
for v in $(apt-cache showsrc --only-source "$SRC_PACKAGE" 2>/dev/null | sed -n 's/^Version: //p'); do
  if [ -z "$VERSION" ] || dpkg --compare-versions "$v" gt "$VERSION"; then
    VERSION=$v
  fi
done
[ -n "$VERSION" ] ||
  die "no source package '$SRC_PACKAGE' known to apt (deb-src entry or apt-get update missing); run tools/windows/deps.sh"
case "$VERSION" in
  *[!A-Za-z0-9.+~-]*) die "unexpected source version '$VERSION'" ;;
esac

PREFIX="$CACHE_ROOT/ruby-win64-$VERSION"
LOG="$CACHE_ROOT/ruby-win64-$VERSION.log"
STAMP=.kavrolib-complete

# The stamp names what the tree holds; a tree made by an older recipe of this
# script (Ruby 2.7 without minitest) is rebuilt.
STAMP_TEXT="$SRC_PACKAGE $VERSION"
[ "$SRC_PACKAGE" = ruby2.7 ] && STAMP_TEXT="$STAMP_TEXT with minitest, setjmp"
complete() { [ -x "$PREFIX/bin/ruby.exe" ] && grep -qxF "$STAMP_TEXT" "$PREFIX/$STAMP" 2>/dev/null; }

if complete; then
  echo "$PREFIX"
  exit 0
fi

mkdir -p "$CACHE_ROOT"

# One build at a time per cache; whoever waited finds the finished tree.
exec 9>"$CACHE_ROOT/.build.lock"
if ! flock -n 9; then
  say "another build of the Windows Ruby is running; waiting for it"
  flock 9
fi
if complete; then
  echo "$PREFIX"
  exit 0
fi
# Anything at the final path without the stamp is debris, never a cache.
if [ -e "$PREFIX" ]; then
  say "removing incomplete $PREFIX"
  rm -rf "$PREFIX"
fi

BUILD_DIR=$(mktemp -d /var/tmp/kavrolib-ruby-build.XXXXXX)
# Staging lives under the cache root so the final rename stays on one
# filesystem and is atomic.
STAGE=$(mktemp -d "$CACHE_ROOT/.staging.XXXXXX")
child=
cleanup() {
  # A step still running (we were interrupted) goes down with its whole
  # process group before its files are removed.
  if [ -n "$child" ]; then
    kill -TERM -- "-$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  rm -rf "$BUILD_DIR" "$STAGE"
}
trap cleanup EXIT
trap 'say "interrupted"; exit 130' INT TERM HUP

: >"$LOG"
fail() {
  say "$1 failed; last lines of $LOG:"
  tail -n 40 "$LOG" >&2
  exit 1
}
step() {
  local what=$1
  shift
  say "$what"
  printf '\n=== %s: %s\n' "$what" "$*" >>"$LOG"
  # Each step runs in its own process group, in the background, so that a
  # signal reaches our trap at once (bash defers traps while it waits for a
  # foreground command) and the trap can stop the step and all it started.
  # The lock descriptor stays with us.
  setsid "$@" >>"$LOG" 2>&1 </dev/null 9>&- &
  child=$!
  local rc=0
  wait "$child" || rc=$?
  child=
  [ "$rc" -eq 0 ] || fail "$what"
}

# Keep the caller's build settings and Ruby environment out of the build.
unset CC CXX CPP CFLAGS CXXFLAGS CPPFLAGS LDFLAGS LIBS \
  RUBYOPT RUBYLIB GEM_HOME GEM_PATH BUNDLE_GEMFILE MAKEFLAGS MFLAGS

start=$(date +%s)
say "building Windows Ruby from $SRC_PACKAGE $VERSION (log: $LOG)"

cd "$BUILD_DIR"
step "fetching $SRC_PACKAGE $VERSION source" apt-get source -q "$SRC_PACKAGE=$VERSION"
SRC=$(find "$BUILD_DIR" -mindepth 1 -maxdepth 1 -type d -name 'ruby*' | head -n1)
[ -n "$SRC" ] && [ -f "$SRC/configure.ac" ] || fail "unpacking the source"

# Debian's patches touch configure.ac; regenerate configure.
cd "$SRC"
step "autoconf" autoconf

# Ruby 2.7 leaves its frames the way the host's own Ruby 2.7 does: the host's
# is an MSVC build, whose longjmp unwinds the stack with Windows' structured
# unwinding, through every frame between a raise and its rescue — ours too.
# mingw's setjmp/longjmp do the same; Ruby's default on mingw
# (__builtin_longjmp) would jump over our frames instead, and the tests would
# not see what the host does to them.
configure_args=()
if [ "$SRC_PACKAGE" = ruby2.7 ]; then
  configure_args+=(--with-setjmp-type=setjmp)
fi

mkdir "$BUILD_DIR/build"
cd "$BUILD_DIR/build"
step "configure" "$SRC/configure" "${configure_args[@]}" \
  --host=x86_64-w64-mingw32 --target=x86_64-w64-mingw32 \
  --with-baseruby=ruby \
  --disable-install-doc --enable-load-relative --disable-jit-support \
  optflags=-O2 debugflags= \
  '--with-out-ext=-test-/*,fiddle,openssl,readline,pty,syslog,dbm,gdbm' \
  --prefix="$PREFIX"
# Ruby 2.7's makefile hands windres its preprocessor as one quoted command,
# which our windres takes for a program name: give it the preprocessor in
# pieces.
make_args=()
if [ "$SRC_PACKAGE" = ruby2.7 ]; then
  make_args+=("WINDRES=x86_64-w64-mingw32-windres --preprocessor=x86_64-w64-mingw32-gcc --preprocessor-arg=-E --preprocessor-arg=-xc -DRC_INVOKED")
fi
step "make -j$JOBS" make -j"$JOBS" "${make_args[@]}"
# Without the variable, Debian's rubygems hook installs the new Ruby's
# default gems into the Linux Ruby's gem directory.
step "make install" env DEBIAN_DISABLE_RUBYGEMS_INTEGRATION=1 make install DESTDIR="$STAGE" "${make_args[@]}"

[ -x "$STAGE$PREFIX/bin/ruby.exe" ] || fail "make install (no bin/ruby.exe in the staged tree)"

# Debian's ruby2.7 source carries none of the gems Ruby bundles, minitest
# among them. The tests need minitest: take Debian's own (package
# ruby-minitest, plain Ruby, which runs on Ruby 2.6 and later).
if [ "$SRC_PACKAGE" = ruby2.7 ]; then
  MINITEST=$(dpkg -L ruby-minitest 2>/dev/null | sed -n 's|/lib/minitest\.rb$|/lib|p' | head -n1)
  [ -n "$MINITEST" ] && [ -f "$MINITEST/minitest.rb" ] || fail "finding Debian's minitest (package ruby-minitest)"
  SITE=$(find "$STAGE$PREFIX/lib/ruby/site_ruby" -mindepth 1 -maxdepth 1 -type d -name '2.7*' | head -n1)
  [ -n "$SITE" ] || fail "make install (no site_ruby/2.7.0 in the staged tree)"
  cp -R "$MINITEST/minitest.rb" "$MINITEST/minitest" "$SITE/"
  say "minitest from $MINITEST"
fi

echo "$STAMP_TEXT" >"$STAGE$PREFIX/$STAMP"
mv -T "$STAGE$PREFIX" "$PREFIX"

say "done in $(($(date +%s) - start)) s: $PREFIX"
echo "$PREFIX"
