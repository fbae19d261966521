#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Debian package as the README says (cpack -G DEB) and has lintian check it: no error and no
# warning, with no overrides. Exit 77 (skipped) only where lintian is not installed.
set -eu
build_dir=$1
if ! command -v lintian >/dev/null 2>&1; then
  echo "SKIPPED: lintian is not installed (Debian package lintian; scripts/install-deps.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --contents "$deb"
# What Debian expects in the package, beyond what lintian looks at.
for path in ./usr/bin/zestory ./usr/share/doc/zestory/copyright ./usr/share/doc/zestory/changelog.gz \
            ./usr/share/doc/zestory/README.md ./usr/share/man/man1/zestory.1.gz \
            ./usr/share/metainfo/io.github.zestory.Zestory.metainfo.xml \
            ./usr/share/applications/io.github.zestory.Zestory.desktop \
            ./usr/share/icons/hicolor/scalable/apps/zestory.svg; do
  dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qx "$path" || { echo "missing from the package: $path"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/zestory.png" ||
    { echo "missing icon: ${size}x${size}"; exit 1; }
done
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "lintian: no error, no warning"
