#!/usr/bin/env bash
# Recorded play: a run with RECORD=1 writes every input the game saw, with the
# seed, settings, monitor and DEBUG it ran with, to record-*.txt in its
# folder; played back with nothing but that file in a fresh folder, it gives
# the same events and state digests on every update. The play is a player's
# way through day 1, chapter 1 and night 1 to the demo end (taken from
# demo/play.txt, so it follows the demo's content), recorded in Japanese
# with a seed and monitor other than the runner's defaults and DEBUG set.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# demo/play.txt from the day on, up to the demo end.
awk '/^1 wait scene day 1/ { on = 1; next } /^1 wait scene demoend/ { exit } on' "$here/demo/play.txt" > "$work/play.txt"
mkdir -p "$work/rec"
printf '{\n  "Fullscreen": false,\n  "Lang": "ja",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' > "$work/rec/settings.json"

RECORD=1 DEBUG=noprint "$bin" --workdir "$work/rec" --start day:1 --input "$work/play.txt" --seed 77 --monitor 2560 \
  --until-scene demoend --ticks 20000 --events --digest 1 > "$work/rec.out" 2>&1 \
  || { tail -20 "$work/rec.out"; fail "the recorded run ended with an error"; }
grep -q '^tick [0-9]* scene night 1$' "$work/rec.out" || { tail -20 "$work/rec.out"; fail "the play never reached night 1"; }
grep -q '^tick [0-9]* scene demoend $' "$work/rec.out" || { tail -20 "$work/rec.out"; fail "the play never reached the demo end"; }
record="$(ls "$work/rec"/record-*.txt 2>/dev/null)"
[ "$(echo "$record" | wc -l)" = 1 ] && [ -n "$record" ] || fail "expected one record-*.txt, found: $record"
grep -q "recording the play to $(basename "$record")" "$work/rec.out" || fail "the log does not name the recording"
for want in '^0 seed 77$' '^0 monitor 2560$' '^0 debug noprint$' '^0 settings .*"Lang": "ja"' '^0 version .'; do
  grep -q "$want" "$record" || { head "$record"; fail "the recording's head lacks $want"; }
done
last="$(grep -c '^tick [0-9]* digest ' "$work/rec.out")"

# Played back in a fresh folder: its settings and seed come from the file.
env -u DEBUG "$bin" --workdir "$work/play" --start day:1 --input "$record" --ticks "$last" --events --digest 1 \
  > "$work/play.out" 2>&1 || { tail -20 "$work/play.out"; fail "the playback ended with an error"; }
diff <(grep '^tick ' "$work/rec.out") <(grep '^tick ' "$work/play.out") > "$work/diff" \
  || { head -20 "$work/diff"; fail "the playback's events or digests differ from the recorded run's"; }
echo "PASS: $(grep -c '^tick [0-9]* digest ' "$work/play.out") updates played back alike"
