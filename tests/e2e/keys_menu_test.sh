#!/usr/bin/env bash
# The front end and the menu window driven by keys alone, in English: the
# language choice, the title, the settings page (two values changed with the
# arrows, stored in settings.json), a quit question answered "no" by Return
# and by Esc and then "yes"; the demo end's offer to save taken by keys, slot 1
# saved and a later page shown; then slot 1 loaded from the title's continue
# page. The focus moves and scene changes are compared with keys/NAME.events.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
inputs="${YORIE_SOURCE_DIR:?}/tests/e2e/keys"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # dir, name, args...: the run's output in $work/NAME.out, its events checked
  local dir="$1" name="$2"
  shift 2
  mkdir -p "$dir"
  "$bin" --workdir "$dir" --events "$@" > "$work/$name.out" 2>&1
  local status=$?
  [ $status = 0 ] || { cat "$work/$name.out"; fail "$name: exit status $status"; }
  grep -E '^tick [0-9]+ (scene|focus) ' "$work/$name.out" > "$work/$name.events"
  diff -u "$inputs/$name.events" "$work/$name.events" || fail "$name: events differ"
}

# Launch to the title, settings, quit asked three times: the run ends on the
# "yes" with status 0, the quit's log line the last word.
cat "$inputs/to_title.txt" "$inputs/frontend.txt" > "$work/frontend.txt"
run "$work/fresh" frontend --input "$work/frontend.txt" --ticks 1200
tail -n 1 "$work/frontend.out" | grep -q " game exited by player$" || { cat "$work/frontend.out"; fail "no quit"; }
printf '{\n  "Fullscreen": true,\n  "Lang": "en",\n  "FXVolume": 6,\n  "MusicVolume": 4,\n  "Resolution": "1920x1080",\n  "WindowedResolution": ""\n}' > "$work/want.json"
cmp -s "$work/want.json" "$work/fresh/settings.json" || { cat "$work/fresh/settings.json"; fail "settings.json"; }

# The demo end's save offer: slot 1 saved by keys.
mkdir -p "$work/slot"
printf '{"Lang": "en", "Resolution": "1920x1080"}' > "$work/slot/settings.json"
run "$work/slot" save --start demoend --input "$inputs/save.txt" --ticks 60
grep -q "saved data to slot: 1" "$work/save.out" || { cat "$work/save.out"; fail "no save"; }
[ -f "$work/slot/SavesDir/en/1.json" ] || fail "no slot file"

# From the launch again: the title's continue page loads slot 1.
cat "$inputs/to_title.txt" "$inputs/load.txt" > "$work/load.txt"
run "$work/slot" load --input "$work/load.txt" --ticks 400 --until-scene demoend
grep -q "loaded data from slot: 1" "$work/load.out" || { cat "$work/load.out"; fail "no load"; }
echo PASS
