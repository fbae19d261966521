#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and testing Zestory need, only those missing.
set -euo pipefail

# What building and running the programs needs: compiler, CMake, Qt 6 with its window system plugins, zlib,
# the dialog font.
packages=(
  make cmake g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev zlib1g-dev
  fonts-liberation2
)
# What the tests need beyond that: GoogleTest, a virtual screen with xdotool for the end-to-end test,
# a print server with a PDF printer, mtools for FAT images, lintian and appstream for the package,
# Gourmand as the peer that imports the Meal-Master export (tests labelled "peer").
test_packages=(
  libgtest-dev libgmock-dev
  xvfb xauth xdotool
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  mtools dosfstools
  lintian appstream
  gourmand
)
run_only=false
for option in "$@"; do
  case $option in
    --run-only) run_only=true ;;  # make run: the program alone
    --bench) packages+=(libsqlite3-dev libx11-dev libxext-dev libxtst-dev libxdamage-dev xvfb) ;;  # make bench: the SQLite reference, the program driven on a virtual screen, its drawing watched
    --screenshots) packages+=(imagemagick qt6ct x11-xserver-utils) ;;  # scripts/screenshots.sh: dark theme, xrdb for 144 dpi
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;  # make fuzz: clang++ and libFuzzer
    *) echo "usage: $0 [--run-only] [--bench] [--screenshots] [--fuzz]" >&2; exit 2 ;;
  esac
done
$run_only || packages+=("${test_packages[@]}")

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
