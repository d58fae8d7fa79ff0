#!/usr/bin/env bash
# Makes the README's screenshots (docs/images/*.png) with the headless game,
# at 1280x720 in English, from the committed replays. A picture is taken on a
# fixed update of a replay's input (the update before one of its clicks, when
# the line on screen is fully shown) or a fixed number of updates after one of
# its events, so the same build gives the same bytes.
#
#   scripts/readme_shots.sh [BUILD_DIR [OUT_DIR]]   # defaults: build, docs/images
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$root/build}" && pwd)/yorie-replay"
out="$(mkdir -p "${2:-$root/docs/images}" && cd "${2:-$root/docs/images}" && pwd)"
e2e="$root/tests/e2e"
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A fresh working folder for each run: English, 1280x720, silent.
fresh() {
  rm -rf "$work/run"
  mkdir -p "$work/run"
  printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "1280x720",\n  "WindowedResolution": "1280x720"\n}' \
    > "$work/run/settings.json"
}

# The replays are written for 1920x1080: positions are scaled to 1280x720.
scaled() {
  awk '($2 == "click" || $2 == "move") && NF == 4 { printf "%s %s %d %d\n", $1, $2, $3 * 2 / 3, $4 * 2 / 3; next } { print }' "$1"
}

# shot NAME START INPUT TICK: the picture after update TICK of the replay.
shot() {
  fresh
  local input=()
  if [ -n "$3" ]; then scaled "$3" > "$work/input.txt"; input=(--input "$work/input.txt"); fi
  "$bin" --workdir "$work/run" --start "$2" "${input[@]}" --ticks "$4" --shot "$4:$out/$1.png" > "$work/log" 2>&1 ||
    { cat "$work/log"; echo "$1: the replay failed" >&2; exit 1; }
  [ -s "$out/$1.png" ] || { echo "$1: no picture" >&2; exit 1; }
  echo "$out/$1.png"
}

# after START INPUT EVENT LIMIT: the update of the replay's first event EVENT.
after() {
  fresh
  scaled "$2" > "$work/input.txt"
  local t
  t="$("$bin" --workdir "$work/run" --start "$1" --input "$work/input.txt" --ticks "$4" --events 2>&1 |
    awk -v e="$3" '$1 == "tick" { s = $3; for (i = 4; i <= NF; i++) s = s " " $i; if (s == e) { print $2; exit } }')"
  [ -n "$t" ] || { echo "never saw '$3' in $2" >&2; exit 1; }
  echo "$t"
}

shot launch launch "" 30
shot title title "" 60
# The prologue's first line, whole, waiting for a click.
shot prologue basic:prologue "" 180
# Day 1: the line shown since the click at 140, whole before the click at 260.
shot day_room day:1 "$e2e/day/play.txt" 259
shot day_gift day:1 "$e2e/day/play.txt" $(($(after day:1 "$e2e/day/play.txt" "day pick 3 peanuts moko" 1200) + 10))
# The open view: a line of the heroine's, whole before the click at 2400.
shot day_open day:1 "$e2e/day/play.txt" 2398
# Night 1's card with its blinking prompt (on from update 240 to 269).
shot night_intro night:1 "" 250
shot night_whisper night:1 "$e2e/night/death.txt" "$(after night:1 "$e2e/night/death.txt" "night shown main-25" 3000)"
shot night_gameover night:1 "$e2e/night/death.txt" $(($(after night:1 "$e2e/night/death.txt" "night gameover" 3000) + 95))
