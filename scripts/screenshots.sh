#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the pictures of the manual from the real program on a virtual screen:
#   docs/main-window.png    the main window over the sample collection
#   docs/recipe-editor.png  the recipe editor on one of its recipes
#   docs/main-window-dark.png  the main window under a dark desktop theme (qt6ct's "darker" colours
#                              with the Fusion style and the theme's larger font)
#   docs/import-recipes.png  File > Import Recipes... on files of other programs: what they hold
#   docs/import-report.png   the report at the end of that import
#   docs/main-window-144dpi.png  the main window on a screen of 144 dpi (Xft.dpi, as desktops set it)
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build; built first when the program is missing)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-${BUILD_DIR:-$root/build}}")

if [ -z "${ZESTORY_SHOTS_SCREEN:-}" ]; then
  "$root/scripts/install-deps.sh" --screenshots
  if [ ! -x "$build/app/zestory" ] || [ ! -x "$build/tools/zestory_sample" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j "$(nproc)" --target zestory zestory_sample
  fi
  # A screen of its own, so the pictures do not depend on the desktop they are made on; kept as it
  # is between the programs (no reset), so that the resources set for the last picture stay.
  ZESTORY_SHOTS_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build"
fi

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A runtime directory of its own, so a copy running on the user's desktop is not the one found.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build/tools/zestory_sample" "$work/recipes" >/dev/null
(cd "$work" && exec "$build/app/zestory") &
pid=$!

# Waits for a visible window with exactly this caption and prints its id.
wait_for_window() {
  { timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n 1
}
# A window is painted shortly after it is mapped.
settle() { sleep 1; }
# Desserts, then Crème Brûlée: a selection that shows the accented letters.
select_accented() {
  xdotool mousemove --window "$main" 250 100 click 1
  xdotool key Home Down
  xdotool mousemove --window "$main" 250 260 click 1
  xdotool key Home Down Down
  settle
}

main=$(wait_for_window Zestory 30)
if [ -z "$main" ]; then
  echo "screenshots: the main window did not appear" >&2
  exit 1
fi
xdotool windowfocus --sync "$main"

select_accented
mkdir -p "$root/docs"
import -window "$main" "$root/docs/main-window.png"
echo "made docs/main-window.png"

status=0
xdotool key alt+t  # "Edi&t Recipe"
editor=$(wait_for_window "Edit Recipe" 10)
if [ -n "$editor" ]; then
  settle
  import -window "$editor" "$root/docs/recipe-editor.png"
  echo "made docs/recipe-editor.png"
  xdotool key Escape
else
  echo "screenshots: the recipe editor did not open; docs/recipe-editor.png not made" >&2
  status=1
fi

# Files of other programs, as a user brings them in: the test suite's real-world samples, a note
# that is no recipe, and a recipe without ingredients, which the import rejects.
mkdir -p "$work/in"
cp "$root"/tests/exchange/fixtures/{digest_cp437.mmf,portugues_cp850.mmf,jsonld_array.json,mxp_three_recipes.mxp} \
  "$work/in/"
printf 'shopping: eggs, flour\n' >"$work/in/notes.txt"
printf 'MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: Grandma'"'"'s Secret\r\n Categories: Desserts\r\n\r\n\r\n  Ask grandma.\r\nMMMMM\r\n' \
  >"$work/in/grandma.mmf"
xdotool windowfocus --sync "$main" key alt+f i  # "&File" > "&Import Recipes..."
files=$(wait_for_window "Choose Recipe Files" 10)
if [ -n "$files" ]; then
  xdotool windowfocus --sync "$files"
  xdotool type "$work/in/"
  xdotool key Return
  settle
  xdotool type '"digest_cp437.mmf" "portugues_cp850.mmf" "jsonld_array.json" "mxp_three_recipes.mxp" "grandma.mmf" "notes.txt"'
  xdotool key Return
fi
found=$(wait_for_window "Import Recipes" 20)
if [ -n "$found" ]; then
  settle
  import -window "$found" "$root/docs/import-recipes.png"
  echo "made docs/import-recipes.png"
  xdotool windowfocus --sync "$found" key Return
  report=$(wait_for_window "Import Report" 20)
  if [ -n "$report" ]; then
    settle
    import -window "$report" "$root/docs/import-report.png"
    echo "made docs/import-report.png"
    xdotool windowfocus --sync "$report" key Return
  else
    echo "screenshots: no import report; docs/import-report.png not made" >&2
    status=1
  fi
else
  echo "screenshots: the import dialog did not open; docs/import-recipes.png not made" >&2
  status=1
fi

xdotool windowfocus --sync "$main" key alt+x  # "E&xit"
timeout 10 tail --pid="$pid" -f /dev/null || true
pid=

# The same window under a dark theme, as a user with their own desktop colours sees it.
mkdir -p "$work/config/qt6ct"
cat >"$work/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion

[Fonts]
general="DejaVu Sans,12,-1,5,50,0,0,0,0,0"
fixed="DejaVu Sans Mono,12,-1,5,50,0,0,0,0,0"
CONF
(cd "$work" && XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORMTHEME=qt6ct exec "$build/app/zestory") &
pid=$!
main=$(wait_for_window Zestory 30)
if [ -n "$main" ]; then
  xdotool windowfocus --sync "$main"
  select_accented
  import -window "$main" "$root/docs/main-window-dark.png"
  echo "made docs/main-window-dark.png"
  xdotool windowfocus --sync "$main" key alt+x
  timeout 10 tail --pid="$pid" -f /dev/null || true
else
  echo "screenshots: the main window did not appear under the dark theme" >&2
  status=1
fi

# The same window on a screen of 144 dpi, told to the program as a desktop tells it (Xft.dpi).
echo "Xft.dpi: 144" | xrdb -nocpp -merge -
(cd "$work" && exec "$build/app/zestory") &
pid=$!
main=$(wait_for_window Zestory 30)
if [ -n "$main" ]; then
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 375 150 click 1
  xdotool key Home Down
  xdotool mousemove --window "$main" 375 390 click 1
  xdotool key Home Down Down
  settle
  import -window "$main" "$root/docs/main-window-144dpi.png"
  echo "made docs/main-window-144dpi.png"
  xdotool windowfocus --sync "$main" key alt+x
  timeout 10 tail --pid="$pid" -f /dev/null || true
else
  echo "screenshots: the main window did not appear at 144 dpi" >&2
  status=1
fi
exit "$status"
