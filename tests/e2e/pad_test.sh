#!/usr/bin/env bash
# The gamepad end to end, through SDL's virtual joystick in the headless
# runner (pad lines of the input files), against the committed events and
# state digests of pad/:
#   prologue  the pointer taken to the dialogue box with the right stick,
#             lines read with A, skipped with a shoulder held; the pad pulled
#             out and plugged in again on the way (hot-plug);
#   day       day 1 on the ticks of the mouse's day/play.txt: both selects by
#             pointer and A, the peanuts held with a long A, carried onto
#             Moko and dropped with A, the gift confirmed, the judge skipped
#             to with a shoulder held, to chapter 1.
#   demo      the whole demo in English at 1920x1080, from the language menu
#             (no settings.json) through the credits back to the preface,
#             pad lines only: the d-pad and A in the menus, the night's
#             replies and the demo end's save (slot 1), the day as above,
#             A held through the credits. Its events up to the preface are
#             compared without ticks (lib/wholedemo.sh).
# Then a recorded play (RECORD=1) of the day writes the pad as pad lines, not
# as the keys and clicks it made, and plays back alike.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
here="$(cd "$(dirname "$0")" && pwd)/pad"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/digests.sh"
. "$(dirname "$0")/lib/wholedemo.sh"
events() { grep -E '^tick [0-9]+ (day|scene|music|pad) ' "$1"; }
settings() {  # folder
  mkdir -p "$1"
  printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n' > "$1/settings.json"
  printf '  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' >> "$1/settings.json"
}

settings "$work/prologue"
"$bin" --workdir "$work/prologue" --start basic:prologue --input "$here/prologue.txt" --until-scene day --ticks 3000 \
  --events --digest 1 > "$work/prologue.out" 2>&1 || { tail -20 "$work/prologue.out"; fail "prologue ended with an error"; }
diff <(events "$work/prologue.out") "$here/prologue.events" || fail "prologue events differ from pad/prologue.events"
check_digests en "$work/prologue.out" "$here/prologue.digests" || fail "prologue"
for line in "gamepad connected: Yorie virtual pad" "gamepad removed"; do
  grep -q "$line" "$work/prologue/main.log" || fail "main.log lacks '$line'"
done

settings "$work/day"
"$bin" --workdir "$work/day" --start day:1 --input "$here/day.txt" --until-scene basic:chapter1 --ticks 4000 \
  --events --digest 1 > "$work/day.out" 2>&1 || { tail -20 "$work/day.out"; fail "day ended with an error"; }
diff <(events "$work/day.out") "$here/day.events" || fail "day events differ from pad/day.events"
check_digests en "$work/day.out" "$here/day.digests" || fail "day"

foreign="$(foreign_lines "$here/demo.txt" 'pad|wait')"
[ -z "$foreign" ] || fail "demo: pad/demo.txt holds lines that are not pad lines or waits: $foreign"
mkdir -p "$work/demo"
# No settings.json: a 1920-wide monitor opens the window at 1920x1080.
"$bin" --workdir "$work/demo" --input "$here/demo.txt" --monitor 1920 --ticks 20000 --events > "$work/demo.out" 2>&1 \
  || { tail -20 "$work/demo.out"; fail "demo ended with an error"; }
back="$(came_back "$work/demo.out")"
[ -n "$back" ] || { tail -20 "$work/demo.out"; fail "demo never came back to the preface after the credits"; }
diff <(whole_demo_events "$work/demo.out" '|pad ') "$here/demo.events" || fail "demo events differ from pad/demo.events"
grep -q '"Progress":{"SceneName":"demoend"' "$work/demo/SavesDir/en/1.json" || fail "demo: slot 1 does not hold the demo end"
echo "demo: back at the preface on update $back"

# Recorded and played back.
settings "$work/rec"
RECORD=1 "$bin" --workdir "$work/rec" --start day:1 --input "$here/day.txt" --until-scene basic:chapter1 --ticks 4000 \
  --events --digest 1 > "$work/rec.out" 2>&1 || { tail -20 "$work/rec.out"; fail "the recorded run ended with an error"; }
record="$(ls "$work/rec"/record-*.txt)"
grep -q '^942 pad press A$' "$record" || fail "the recording lacks the pad's press"
grep -q '^945 pad axis RIGHTX 32767$' "$record" || fail "the recording lacks the pad's stick"
if grep -qE ' (press|release) left$| keydown ' "$record"; then fail "the recording holds what the pad made"; fi
last="$(grep -c '^tick [0-9]* digest ' "$work/rec.out")"
"$bin" --workdir "$work/play" --start day:1 --input "$record" --ticks "$last" --events --digest 1 > "$work/play.out" 2>&1 \
  || { tail -20 "$work/play.out"; fail "the playback ended with an error"; }
diff <(grep '^tick ' "$work/rec.out") <(grep '^tick ' "$work/play.out") | head -5 > "$work/diff"
[ -s "$work/diff" ] && { cat "$work/diff"; fail "the playback differs from the recorded run"; }
echo PASS
