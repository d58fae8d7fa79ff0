#!/usr/bin/env bash
# Night 1 on the headless runner, played by its events: the input waits for
# a line to be fully shown ("wait night shown main-N") and clicks a reply by
# its ID ("reply yes"), so one input serves every language.
#  - good.txt in each language: answered well up to the demo end;
#  - death.txt, then good.txt: wrong until death, the game-over screen's
#    retry, a save into slot 1 from the intro card's menu, a death at once
#    (the scold was kept), a second retry, then answered well to the end;
#  - load.txt: slot 1 loaded from the title goes back into night 1 with its
#    scold;
#  - overlap.txt and unseen.txt, in English with a seed that overlaps two
#    replies: a click picks the reply drawn on top, and clicks where no reply
#    is drawn (before they show, after they sank away) pick nothing.
# The night's and the scenes' events are compared without their ticks
# (timing differs by language; the state's timing has its own unit tests);
# the state digests of each run are compared with night/NAME.digests, per
# language (lib/digests.sh).
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
here="$(cd "$(dirname "$0")" && pwd)/night"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/digests.sh"

settings() {  # dir, lang
  mkdir -p "$1"
  printf '{\n  "Fullscreen": false,\n  "Lang": "%s",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' "$2" > "$1/settings.json"
}
# The night's and the scenes' events of a run, without ticks.
events() { grep -E '^tick [0-9]+ (night|scene) ' "$1" | cut -d' ' -f3-; }
check() {  # name, output, expected events[, language]
  diff <(events "$2") "$3" > "$work/diff" || { cat "$2" "$work/diff"; fail "$1: events differ from $(basename "$3")"; }
  check_digests "${4:-en}" "$2" "${3%.events}.digests" || fail "$1"
}

for lang in en ja zh-cn zh-tw; do
  settings "$work/$lang" "$lang"
  "$bin" --workdir "$work/$lang" --start night:1 --input "$here/good.txt" --ticks 20000 --until-scene demoend \
    --events --digest 1 > "$work/$lang.out" 2>&1 || { cat "$work/$lang.out"; fail "$lang: the run ended with an error"; }
  check "$lang" "$work/$lang.out" "$here/good.events" "$lang"
done

settings "$work/death" en
cat "$here/death.txt" "$here/good.txt" > "$work/death.txt"
"$bin" --workdir "$work/death" --start night:1 --input "$work/death.txt" --ticks 30000 --until-scene demoend \
  --events --digest 1 > "$work/death.out" 2>&1 || { cat "$work/death.out"; fail "death: the run ended with an error"; }
check death "$work/death.out" "$here/death.events"
grep -q "saved data to slot: 1$" "$work/death.out" || { cat "$work/death.out"; fail "death: no save into slot 1"; }
slot="$work/death/SavesDir/en/1.json"
grep -qF '"Progress":{"SceneName":"night","SceneID":"1"}' "$slot" || { cat "$slot"; fail "slot 1 does not resume night 1"; }
grep -qF '"Scolds":{"wrong_answer":1}' "$slot" || { cat "$slot"; fail "slot 1 lost the scold"; }

for run in overlap unseen; do
  settings "$work/$run" en
  "$bin" --workdir "$work/$run" --start night:1 --input "$here/$run.txt" --seed 33 --ticks 20000 --until-scene demoend \
    --events --digest 1 > "$work/$run.out" 2>&1 || { cat "$work/$run.out"; fail "$run: the run ended with an error"; }
  check "$run" "$work/$run.out" "$here/$run.events"
done

# Only slot 1 and the settings go on to the next run.
settings "$work/load" en
cp -r "$work/death/SavesDir" "$work/load/"
"$bin" --workdir "$work/load" --start title --input "$here/load.txt" --ticks 2500 \
  --events --digest 1 > "$work/load.out" 2>&1 || { cat "$work/load.out"; fail "load: the run ended with an error"; }
check load "$work/load.out" "$here/load.events"
grep -q "loaded data from slot: 1$" "$work/load.out" || { cat "$work/load.out"; fail "load: slot 1 was not loaded"; }
echo PASS
