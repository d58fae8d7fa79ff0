#!/usr/bin/env bash
# The player comforts end to end, in English at 1920x1080, against the
# committed events and state digests of comfort/:
#   story_auto  the prologue read with auto-advance (A), Space turning it off
#               without moving on, A again to its end;
#   day_auto    text speed and auto-advance set on the settings page of day
#               1, which reads itself up to the select, never answering it; a
#               click answers and turns it off, A turns it on, up to the gift;
#               the settings file then has the six keys as before and the two
#               new ones after them;
#   hide        the day's header and text hidden by a right click and by H,
#               shown again by a click or a key that does nothing else; a
#               right click over the history only closes it;
#   story_hide  the same in the prologue.
# Only the comforts', the day's and the scenes' events are compared (the
# voice blips follow the text).
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
here="$(cd "$(dirname "$0")" && pwd)/comfort"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/digests.sh"
events() { grep -E '^tick [0-9]+ (auto|interface|day|scene) ' "$1"; }
six='{
  "Fullscreen": false,
  "Lang": "en",
  "FXVolume": 5,
  "MusicVolume": 5,
  "Resolution": "1920x1080",
  "WindowedResolution": "1920x1080"
}'

run() {  # name, start, ticks, extra arguments
  local name="$1" start="$2" ticks="$3" dir="$work/$1"
  shift 3
  mkdir -p "$dir"
  printf '%s' "$six" > "$dir/settings.json"
  "$bin" --workdir "$dir" --start "$start" --input "$here/$name.txt" --ticks "$ticks" --events --digest 1 "$@" \
    > "$work/$name.out" 2>&1 || { tail -20 "$work/$name.out"; fail "$name ended with an error"; }
  if [ "${YORIE_UPDATE_EVENTS:-0}" = 1 ]; then events "$work/$name.out" > "$here/$name.events"; fi
  diff <(events "$work/$name.out") "$here/$name.events" || fail "$name: events differ from comfort/$name.events"
  check_digests en "$work/$name.out" "$here/$name.digests" || fail "$name"
}

# check_file NAME EXTRA: the run's settings file is the six keys as they were
# written, then EXTRA; a reader that knows only the six keys reads them
# unchanged.
check_file() {
  python3 - "$work/$1/settings.json" "$six" "$2" <<'PY' || fail "$1: the settings file"
import json, sys
path, six, extra = sys.argv[1:]
text = open(path).read()
assert text == six[:-2] + extra + "\n}", text
got = json.loads(text)
assert list(got)[:6] == list(json.loads(six)), list(got)
assert {k: got[k] for k in json.loads(six)} == json.loads(six), got
PY
}

run story_auto basic:prologue 6000 --until-scene day
grep -q "scene changed: day 1$" "$work/story_auto.out" || fail "story_auto: the prologue did not end in day 1"
check_file story_auto $',\n  "AutoAdvance": true'
run day_auto day:1 3200
check_file day_auto $',\n  "TextSpeed": "fast",\n  "AutoAdvance": true'
run hide day:1 400
check_file hide ""
run story_hide basic:prologue 200
echo PASS
