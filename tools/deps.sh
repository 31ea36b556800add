#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet.
# Quiet and quick when everything is already there.
set -euo pipefail

missing=()
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/kavro-apt.log 2>&1; then
  $sudo apt-get update -q >/tmp/kavro-apt-update.log 2>&1
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/kavro-apt.log 2>&1 || {
    tail -20 /tmp/kavro-apt.log; exit 1; }
fi
