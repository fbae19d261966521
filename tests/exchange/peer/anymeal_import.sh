#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Imports a Meal-Master file into a new AnyMeal database (Debian's package `anymeal`, a Qt program
# with no command line import) by driving its window, and prints how many recipes AnyMeal stored
# and the ones it rejected with its reasons. Run it on a private virtual screen of this size:
#   xvfb-run -a -s "-screen 0 1280x900x24" tests/exchange/peer/anymeal_import.sh FILE.mmf [DB_COPY]
# The clicks are at the places AnyMeal 1.18's window has at its default size on that screen.
set -euo pipefail
file=$(realpath "$1")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_RUNTIME_DIR=$home anymeal >"$home/anymeal.log" 2>&1 &
anymeal=$!
sleep 3
xdotool mousemove 20 10 click 1; sleep 0.7                      # File
xdotool mousemove 80 34 click 1; sleep 1.5                      # Import recipes
xdotool mousemove 365 246 click 1; xdotool key ctrl+a           # Error File
xdotool type "$home/errors.mmf"
xdotool mousemove 368 304 click 1; sleep 1.5                    # Proceed with selection of recipes
xdotool type "$file"; xdotool key Return; sleep 5               # the file dialog
xdotool key Return; sleep 0.5                                   # "N imported and M failed."
kill "$anymeal"; wait "$anymeal" 2>/dev/null || true
db=$home/.local/share/anymeal/anymeal.sqlite
echo "stored: $(sqlite3 "$db" 'select count(*) from recipes;') of $(grep -a -c 'Title:' "$file")"
grep -a '^Rejected' "$home/errors.mmf" 2>/dev/null || true
[ $# -lt 2 ] || cp "$db" "$2"
