#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zestory need, only those missing.
set -euo pipefail

packages=(
  make cmake g++ pkg-config
  qt6-base-dev libgl-dev libgtest-dev libgmock-dev
  fonts-liberation2
  xvfb xauth xdotool
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  mtools
  zlib1g-dev
)
for option in "$@"; do
  case $option in
    --bench) packages+=(libsqlite3-dev) ;;  # make bench: the SQLite reference
    --screenshots) packages+=(imagemagick) ;;  # scripts/screenshots.sh
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;  # make fuzz: clang++ and libFuzzer
    *) echo "usage: $0 [--bench] [--screenshots] [--fuzz]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
