#!/bin/sh
# SPDX-License-Identifier: MIT
# The AppStream metainfo is valid as the software centres read it, and the menu entry it names exists.
set -eu
source_dir=$1
metainfo=$source_dir/packaging/io.github.zestory.Zestory.metainfo.xml
if ! command -v appstreamcli >/dev/null 2>&1; then
  echo "SKIPPED: appstreamcli is not installed (Debian package appstream; scripts/install-deps.sh installs it)"
  exit 77
fi
appstreamcli validate --no-net --explain "$metainfo"
desktop_id=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$source_dir/packaging/$desktop_id" ] || { echo "the metainfo names $desktop_id, which is not in packaging/"; exit 1; }
grep -q '<project_license>MIT</project_license>' "$metainfo" || { echo "no MIT project licence"; exit 1; }
grep -q '<release version="' "$metainfo" || { echo "no release"; exit 1; }
grep -q '<screenshot type="default">' "$metainfo" || { echo "no screenshot"; exit 1; }
echo "metainfo valid"
