#!/usr/bin/env bash
# Installs what the Windows leg needs on a Debian 12 machine: the mingw-w64
# cross compiler, Wine, and what cross-building Windows Rubies from Debian's
# own source packages takes: deb-src entries (ruby3.1 from bookworm, ruby2.7
# from bullseye, the Ruby the host's 2021 to 2023 releases embed), dpkg-dev,
# autoconf, bison, zlib for mingw, a Linux ruby as the builds' base ruby.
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
  ruby-minitest
  xz-utils
  patch
  googletest
)

SRC_FILE=/etc/apt/sources.list.d/kavrolib-deb-src.sources
SRC_FILE_BULLSEYE=/etc/apt/sources.list.d/kavrolib-deb-src-bullseye.sources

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

# have_deb_src SUITE OUR_FILE: true when some source entry already gives
# deb-src for SUITE (our own file for it counts).
have_deb_src() {
  local suite=$1 own=$2 f
  [ -f "$own" ] && return 0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb-src( |$)/ && (" " suites " ") ~ (" " suite " ")) { hit = 1; exit }
        types = suites = ""
      }
      /^[ \t]*$/ { flush(); next }
      tolower($1) == "types:"  { $1 = ""; types  = substr($0, 2) }
      tolower($1) == "suites:" { $1 = ""; suites = substr($0, 2) }
      END { if (!hit) flush(); exit !hit }
    ' suite="$suite" "$f" && return 0
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -r "$f" ] || continue
    awk '$1 == "deb-src" { for (i = 2; i <= NF; i++) if ($i == suite) { hit = 1; exit } }
         END { exit !hit }' suite="$suite" "$f" && return 0
  done
  return 1
}

need_update=0

# write_src_entry FILE COMMENT SUITES: a deb-src entry with the URIs and key
# of the bookworm deb entry (or Debian's default archive).
write_src_entry() {
  local file=$1 comment=$2 suites=$3 entry uris signed tmp
  entry=$(main_archive || true)
  uris=${entry%%|*}
  signed=${entry#*|}
  if [ -z "$uris" ]; then
    log "no deb entry for bookworm found; using the default Debian archive"
    uris=http://deb.debian.org/debian
    signed=/usr/share/keyrings/debian-archive-keyring.gpg
  fi
  log "adding deb-src entry ($uris, $suites) in $file"
  tmp=$(mktemp "$file.XXXXXX")
  {
    echo "# $comment"
    echo "Types: deb-src"
    echo "URIs: $uris"
    echo "Suites: $suites"
    echo "Components: main"
    [ -n "$signed" ] && echo "Signed-By: $signed"
  } >"$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$file"
  need_update=1
}

if ! have_deb_src bookworm "$SRC_FILE"; then
  write_src_entry "$SRC_FILE" \
    "Source packages (the Windows leg cross-builds Ruby 3.1 from ruby3.1's source)." \
    "bookworm bookworm-updates"
fi
# Ruby 2.7 is the Ruby of Debian 11; its source is served from the same
# archive under the bullseye suite.
if ! have_deb_src bullseye "$SRC_FILE_BULLSEYE"; then
  write_src_entry "$SRC_FILE_BULLSEYE" \
    "Source packages (the Windows leg cross-builds Ruby 2.7 from ruby2.7's source)." \
    "bullseye"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

# The source index may be absent even with the entry in place (a fresh
# machine whose lists were never fetched).
for src in ruby3.1 ruby2.7; do
  if [ "$need_update" -eq 0 ] && ! apt-cache showsrc "$src" 2>/dev/null | grep -q '^Package:'; then
    need_update=1
  fi
done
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
