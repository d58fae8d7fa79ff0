#!/usr/bin/env bash
# The front end end to end on the headless runner: language menu, preface,
# intro and title up to a new game in English and Japanese; a debug quick
# save loaded again from the title's continue page; settings changed on the
# title's settings page stored in settings.json; a window size chosen on a
# fresh install.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
inputs="${YORIE_SOURCE_DIR:?}/tests/e2e/frontend"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
expect() { grep -qF -- "$2" "$1" || { cat "$1"; fail "missing '$2'"; }; }

run() {  # dir, out, args...
  local dir="$1" out="$2"
  shift 2
  mkdir -p "$dir"
  (cd "$dir" && "$bin" --events "$@" > "$out" 2>&1)
}

# A new game in each language reaches the prologue.
for lang in en ja; do
  cat "$inputs/to_title_$lang.txt" "$inputs/newgame.txt" > "$work/$lang.txt"
  run "$work/$lang" "$work/$lang.out" --input "$work/$lang.txt" --ticks 1200 --until-scene basic
  status=$?
  [ $status = 0 ] || { cat "$work/$lang.out"; fail "$lang: exit status $status"; }
  out="$work/$lang.out"
  expect "$out" "tick 1 scene launch "
  expect "$out" "fx ui_submit"
  expect "$out" "scene preface "
  expect "$out" "music play preface.noise"
  expect "$out" "scene intro "
  expect "$out" "music play intro.intro"
  expect "$out" "fx survivor_voice"
  expect "$out" "scene title "
  expect "$out" "music play title.title"
  expect "$out" "scene changed: basic prologue"
  expect "$out" "tick 971 scene basic prologue"
  [ "$(sed -n 's/.*"Lang": "\(.*\)".*/\1/p' "$work/$lang/settings.json" 2>/dev/null)" = "" ] \
    || fail "$lang: the language reached settings.json without a settings change"
done

# Quick save in the prologue (debug F5 = slot 1), then a new run loads it
# from the title's continue page; with a save the intro is skipped.
cat "$inputs/to_title_en.txt" "$inputs/newgame.txt" > "$work/save.txt"
echo "1000 tap F5" >> "$work/save.txt"
DEBUG=noprint run "$work/slot" "$work/save.out" --input "$work/save.txt" --ticks 1010 \
  || { cat "$work/save.out"; fail "quick save run"; }
[ -f "$work/slot/SavesDir/en/1.json" ] || { cat "$work/save.out"; fail "no slot file after the quick save"; }
cat "$inputs/to_title_en.txt" "$inputs/continue.txt" > "$work/continue.txt"
run "$work/slot" "$work/continue.out" --input "$work/continue.txt" --ticks 300 --until-scene basic \
  || { cat "$work/continue.out"; fail "continue run"; }
expect "$work/continue.out" "tick 101 scene title "
expect "$work/continue.out" "loaded data from slot: 1"
expect "$work/continue.out" "tick 152 scene basic prologue"

# The settings page: music down, sound up; the file keeps its exact format
# and now carries the language chosen at launch.
cat "$inputs/to_title_en.txt" "$inputs/settings.txt" > "$work/settings.txt"
run "$work/slot" "$work/settings.out" --input "$work/settings.txt" --ticks 200 \
  || { cat "$work/settings.out"; fail "settings run"; }
printf '{\n  "Fullscreen": true,\n  "Lang": "en",\n  "FXVolume": 6,\n  "MusicVolume": 4,\n  "Resolution": "1920x1080",\n  "WindowedResolution": ""\n}' > "$work/want.json"
cmp -s "$work/want.json" "$work/slot/settings.json" || { cat "$work/slot/settings.json"; fail "settings.json"; }
# A fresh install (no save, no settings.json) chooses a window size: the
# switch to a window takes 1280x720 on a monitor 1920 wide, and the size
# arrow then steps it to 1920x1080.
cat "$inputs/to_title_en.txt" "$inputs/window.txt" > "$work/window.txt"
run "$work/fresh" "$work/window.out" --input "$work/window.txt" --ticks 1000 --monitor 1920 \
  || { cat "$work/window.out"; fail "window size run"; }
printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n  "Resolution": "1280x720",\n  "WindowedResolution": "1920x1080"\n}' > "$work/want.json"
cmp -s "$work/want.json" "$work/fresh/settings.json" || { cat "$work/fresh/settings.json"; fail "fresh install's settings.json"; }
echo PASS
