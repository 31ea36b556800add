#!/usr/bin/env bash
# Installs what the Windows leg needs on a Debian 12 machine: the mingw-w64
# cross compiler, Wine, and what cross-building a Windows Ruby from Debian's
# own ruby3.1 source package takes (a deb-src entry, dpkg-dev, autoconf,
# bison, zlib for mingw, a Linux ruby as the build's base ruby).
#
# Idempotent: when everything is already there it prints nothing and only
# reads the package database. Must run as root.
set -euo pipefail

PACKAGES=(
  g++-mingw-w64-x86-64
  libz-mingw-w64-dev
  wine
  wine64
  dpkg-dev
  autoconf
  bison
  make
  cmake
  ruby
  xz-utils
  patch
  googletest
)

SRC_FILE=/etc/apt/sources.list.d/kavrolib-deb-src.sources

log() { printf 'deps.sh: %s\n' "$*" >&2; }

if [ "$(id -u)" -ne 0 ]; then
  log "must run as root (apt-get install, /etc/apt/sources.list.d)"
  exit 1
fi

# Prints the URIs and Signed-By of the deb entry that serves the plain
# "bookworm" suite, as "URIS|SIGNED_BY" (deb822 files first, then one-line
# sources.list files). Prints nothing when no such entry exists.
main_archive() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/ && uris != "") {
          print uris "|" signed; found = 1; exit
        }
        types = suites = uris = signed = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ { next }
      tolower($1) == "types:"     { $1 = ""; types  = substr($0, 2) }
      tolower($1) == "suites:"    { $1 = ""; suites = substr($0, 2) }
      tolower($1) == "uris:"      { $1 = ""; uris   = substr($0, 2) }
      tolower($1) == "signed-by:" { $1 = ""; signed = substr($0, 2) }
      END { if (!found) flush() }
    ' "$f"
  done | head -n1 | grep . && return 0
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -r "$f" ] || continue
    awk '$1 == "deb" {
           i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
           if ($(i+1) == "bookworm") { print $i "|"; exit }
         }' "$f"
  done | head -n1
}

# True when some source entry already gives deb-src for the bookworm suite.
have_deb_src() {
  local f
  [ -f "$SRC_FILE" ] && return 0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb-src( |$)/ && suites ~ /(^| )bookworm( |$)/) { hit = 1; exit }
        types = suites = ""
      }
      /^[ \t]*$/ { flush(); next }
      tolower($1) == "types:"  { $1 = ""; types  = substr($0, 2) }
      tolower($1) == "suites:" { $1 = ""; suites = substr($0, 2) }
      END { if (!hit) flush(); exit !hit }
    ' "$f" && return 0
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -r "$f" ] || continue
    awk '$1 == "deb-src" { for (i = 2; i <= NF; i++) if ($i == "bookworm") { hit = 1; exit } }
         END { exit !hit }' "$f" && return 0
  done
  return 1
}

need_update=0

if ! have_deb_src; then
  entry=$(main_archive || true)
  uris=${entry%%|*}
  signed=${entry#*|}
  if [ -z "$uris" ]; then
    log "no deb entry for bookworm found; using the default Debian archive"
    uris=http://deb.debian.org/debian
    signed=/usr/share/keyrings/debian-archive-keyring.gpg
  fi
  log "adding deb-src entry ($uris, bookworm bookworm-updates) in $SRC_FILE"
  tmp=$(mktemp "$SRC_FILE.XXXXXX")
  {
    echo "# Source packages (the Windows leg cross-builds Ruby from ruby3.1's source)."
    echo "Types: deb-src"
    echo "URIs: $uris"
    echo "Suites: bookworm bookworm-updates"
    echo "Components: main"
    [ -n "$signed" ] && echo "Signed-By: $signed"
  } >"$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$SRC_FILE"
  need_update=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

# The source index may be absent even with the entry in place (a fresh
# machine whose lists were never fetched).
if [ "$need_update" -eq 0 ] && ! apt-cache showsrc ruby3.1 2>/dev/null | grep -q '^Package:'; then
  need_update=1
fi
[ "${#missing[@]}" -gt 0 ] && need_update=1

if [ "$need_update" -eq 1 ]; then
  log "apt-get update"
  apt-get update -qq >/dev/null
fi

if [ "${#missing[@]}" -gt 0 ]; then
  log "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

if [ "$need_update" -eq 1 ] || [ "${#missing[@]}" -gt 0 ]; then
  log "done"
fi
