#!/usr/bin/env bash
# The demo end on the headless runner: answer the save offer with "Save",
# save into slot 1, close the menu, hold the button through the credits roll
# and land on the preface with a fresh game; start over with the button held
# and still see the content warning; the exhibition end card in each
# language; screenshots of the roll at the three resolutions. The first two
# runs' state digests are compared with demoend/NAME.digests (lib/digests.sh).
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
inputs="${YORIE_SOURCE_DIR:?}/tests/e2e/demoend"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/digests.sh"

settings() {  # dir, lang, resolution
  mkdir -p "$1"
  printf '{\n  "Fullscreen": false,\n  "Lang": "%s",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "%s",\n  "WindowedResolution": "%s"\n}' "$2" "$3" "$3" > "$1/settings.json"
}

# Every expected line, in order, each found after the one before.
in_order() {  # output, expected
  local rest="$1" line
  while IFS= read -r line; do
    case "$rest" in
      *"$line"*) rest="${rest#*"$line"}" ;;
      *) echo "$1"; fail "missing or out of order: '$line'" ;;
    esac
  done < "$2"
}

# Offer -> save page -> slot 1 -> close -> held roll -> preface.
settings "$work/save" en 1920x1080
out="$("$bin" --workdir "$work/save" --start demoend --input "$inputs/save_and_roll.txt" --ticks 1000 \
  --until-scene preface --events --digest 1 2>&1)"
status=$?
[ $status = 0 ] || { echo "$out"; fail "exit status $status"; }
in_order "$out" "$inputs/save_and_roll.events"
check_digests en <(echo "$out") "$inputs/save_and_roll.digests" || fail "save and roll"
grep -q '"Progress":{"SceneName":"demoend","SceneID":""}' "$work/save/SavesDir/en/1.json" \
  || { cat "$work/save/SavesDir/en/1.json"; fail "slot 1 does not resume at the demo end"; }

# Starting over with the button still held: its release belongs to the demo
# end, so the preface shows its content warning until the next click.
settings "$work/over" en 1920x1080
out="$("$bin" --workdir "$work/over" --start demoend --input "$inputs/start_over.txt" --ticks 500 --events --digest 1 2>&1)"
status=$?
[ $status = 0 ] || { echo "$out"; fail "start over: exit status $status"; }
in_order "$out" "$inputs/start_over.events"
check_digests en <(echo "$out") "$inputs/start_over.digests" || fail "start over"

# The end card in every language; Enter starts over.
printf '10 tap ENTER\n' > "$work/enter.txt"
for lang in en ja zh-cn zh-tw; do
  settings "$work/card-$lang" "$lang" 1280x720
  out="$("$bin" --workdir "$work/card-$lang" --start exhibitionend --input "$work/enter.txt" --ticks 100 \
    --until-scene preface --events --shot "5:$work/card-$lang.png" 2>&1)" || { echo "$out"; fail "$lang: end card run"; }
  grep -q "^tick 10 scene preface $" <<<"$out" || { echo "$out"; fail "$lang: Enter did not start over"; }
  [ -s "$work/card-$lang.png" ] || fail "$lang: no screenshot of the card"
done

# The roll at each resolution: the offer answered "No thanks", then shots
# of the rows, the picture and the prompt.
for res in 1280x720 1920x1080 2560x1440; do
  settings "$work/shot-$res" en "$res"
  w="${res%x*}"
  printf '5 move %d %d\n6 click %d %d\n8 move 0 0\n' $((w * 660 / 960)) $((w * 270 / 960)) \
    $((w * 660 / 960)) $((w * 270 / 960)) > "$work/no.txt"
  "$bin" --workdir "$work/shot-$res" --start demoend --input "$work/no.txt" --ticks 1000 \
    --shot "60:$work/roll-$res-rows.png" --shot "800:$work/roll-$res-picture.png" \
    --shot "995:$work/roll-$res-end.png" >/dev/null 2>&1 || fail "screenshot run at $res"
  for f in rows picture end; do
    [ -s "$work/roll-$res-$f.png" ] || fail "no screenshot $f at $res"
    if [ -n "${YORIE_SHOTS:-}" ]; then mkdir -p "$YORIE_SHOTS"; cp "$work/roll-$res-$f.png" "$YORIE_SHOTS/"; fi
  done
done
echo PASS
