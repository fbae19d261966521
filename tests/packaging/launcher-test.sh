#!/bin/sh
# SPDX-License-Identifier: MIT
# The menu entry's launcher: where it starts the program, the collection it makes, and that it tells the
# program --new-collection on the one start that made the collection. A stand-in for the program
# records what it was given.
set -eu
launcher=$1/packaging/zestory-launch
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/home"
cp "$launcher" "$root/bin/zestory-launch"
cat > "$root/bin/zestory" <<'STANDIN'
#!/bin/sh
printf '%s|%s\n' "$PWD" "$*" >> "$STARTS"
STANDIN
chmod +x "$root/bin/zestory" "$root/bin/zestory-launch"
export STARTS="$root/starts" HOME="$root/home"
fails=0
check() {  # what, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected '$2', got '$3'"
    fails=$((fails + 1))
  fi
}
start() { : > "$STARTS"; env "$@" "$root/bin/zestory-launch" -style fusion; cat "$STARTS"; }

collection=$root/home/.local/share/zestory
check "first start" "$collection|--new-collection -style fusion" "$(start -u XDG_DATA_HOME)"
check "the collection is made" "yes" "$([ -d "$collection/recipes" ] && echo yes)"
check "second start" "$collection|-style fusion" "$(start -u XDG_DATA_HOME)"
check "relative XDG_DATA_HOME is the default" "$collection|-style fusion" "$(start XDG_DATA_HOME=relative)"
check "first start under XDG_DATA_HOME" "$root/xdg/zestory|--new-collection -style fusion" "$(start XDG_DATA_HOME="$root/xdg")"
check "a name with spaces" "$root/x y/zestory|--new-collection -style fusion" "$(start XDG_DATA_HOME="$root/x y")"

# A question about the program makes nothing, so the first real start still gets its question.
rm -rf "$root/home/.local"
: > "$STARTS"
(cd "$root" && "$root/bin/zestory-launch" --help)
check "--help" "$root|--help" "$(cat "$STARTS")"
check "--help makes nothing" "no" "$([ -e "$root/home/.local" ] && echo yes || echo no)"

# A file where the folder should be: the launcher stops, saying why, and starts nothing.
mkdir -p "$collection"
: > "$collection/recipes"
: > "$STARTS"
if "$root/bin/zestory-launch" 2> "$root/err"; then status=0; else status=$?; fi
check "a file in the folder's place stops the launcher" "1" "$status"
check "nothing started" "" "$(cat "$STARTS")"
check "the reason is said" "yes" "$(grep -q 'File exists' "$root/err" && echo yes)"

[ "$fails" -eq 0 ] && echo "all launcher checks passed"
exit "$fails"
