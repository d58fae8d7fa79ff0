#!/usr/bin/env bash
# The whole demo on the headless runner, in every language, from the
# language menu (no settings.json) back to the preface (inputs in demo/;
# launch_LANG.txt picks the language, the rest serves all four):
#   play  a player's input only: clicks, S held, both selects, the gift
#         dragged and dropped, the night's replies on time, the demo end's
#         save offer taken into slot 1. The scenes, their music, the
#         selects, the gift and the replies are compared with play.events;
#         slot 1 holds the survivors and scolds the demo ended with.
#   save  slots 1-4 saved in the prologue (debug quick save: a story scene
#         has no menu), from the day's menu, from night 1's intro card and
#         at the demo end; each is then loaded from the title and comes back
#         in the same scene, the day at the same line, the night on its
#         intro card, a story scene at its start.
#   skip  DEBUG=1: Q through every scripted scene, back to the preface.
# The state digests of play, save and skip are compared with demo/NAME.digests
# (lib/digests.sh).
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
here="$(cd "$(dirname "$0")" && pwd)/demo"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $lang: $*"; exit 1; }
. "$(dirname "$0")/lib/digests.sh"
has() { grep -qF -- "$2" "$1" || { tail -20 "$1"; fail "missing '$2' in $(basename "$1")"; }; }

# The events of a run up to the update after it came back to the preface:
# scenes, music, the day's selects and gift, the night's judged replies.
demo_events() {
  awk '$1 == "tick" && $3 == "scene" && $4 == "preface" { n++; if (n == 2) end = $2 + 1 }
       end && $1 == "tick" && $2 > end { exit } { print }' "$1" |
    grep -E '^tick [0-9]+ (scene|music|day (select [a-z]|pick)|night (pick|reply [a-z_]+ |scold|death|gameover))' |
    grep -v 'night reply none' | cut -d' ' -f3-
}
# The tick on which a run came back to the preface.
back_at() { awk '$1 == "tick" && $3 == "scene" && $4 == "preface" && ++n == 2 { print $2; exit }' "$1"; }
# A slot row on the load and save pages at 1920x1080.
row_y() { echo $((212 + 107 * ($1 - 1))); }
backlog() { grep -o '"Backlog":\[[^]]*\]' "$1"; }

for lang in en ja zh-cn zh-tw; do
  # 1. The demo played through.
  dir="$work/$lang/play"
  mkdir -p "$dir"
  cat "$here/launch_$lang.txt" "$here/play.txt" > "$work/play.txt"
  "$bin" --workdir "$dir" --input "$work/play.txt" --ticks 13000 --events --digest 1 > "$work/play.out" 2>&1 \
    || { tail -20 "$work/play.out"; fail "play ended with an error"; }
  [ -n "$(back_at "$work/play.out")" ] || { tail -20 "$work/play.out"; fail "play never came back to the preface"; }
  diff <(demo_events "$work/play.out") "$here/play.events" || fail "play events differ from demo/play.events"
  check_digests "$lang" "$work/play.out" "$here/play.digests" || fail "play"
  has "$work/play.out" "saved data to slot: 1"
  slot="$dir/SavesDir/$lang/1.json"
  for want in '"Progress":{"SceneName":"demoend","SceneID":""}' '"Chapter":"1"' '"Scolds":{}' \
    '"Survivors":[{"ID":"rin","IsPresent":true,"Appeal":10,"Health":3},{"ID":"moko","IsPresent":true,"Appeal":55,"Health":1},{"ID":"chio","IsPresent":true,"Appeal":28,"Health":3},{"ID":"taki","IsPresent":true,"Appeal":26,"Health":2}]' \
    '{"ID":"peanuts","IsPresent":false}'; do
    has "$slot" "$want"
  done
  echo "$lang: the demo came back to the preface on update $(back_at "$work/play.out")"

  # 2. A save in each scene kind, each loaded again from the title.
  dir="$work/$lang/save"
  mkdir -p "$dir"
  cat "$here/launch_$lang.txt" "$here/save.txt" > "$work/save.txt"
  DEBUG=noprint "$bin" --workdir "$dir" --input "$work/save.txt" --ticks 13000 --events --digest 1 > "$work/save.out" 2>&1 \
    || { tail -20 "$work/save.out"; fail "save ended with an error"; }
  [ -n "$(back_at "$work/save.out")" ] || { tail -20 "$work/save.out"; fail "save never came back to the preface"; }
  check_digests "$lang" "$work/save.out" "$here/save.digests" || fail "save"
  saves="$dir/SavesDir/$lang"
  has "$saves/1.json" '"Progress":{"SceneName":"basic","SceneID":"prologue"}'
  has "$saves/2.json" '"Progress":{"SceneName":"day","SceneID":"1"}'
  has "$saves/3.json" '"Progress":{"SceneName":"night","SceneID":"1"}'
  has "$saves/4.json" '"Progress":{"SceneName":"demoend","SceneID":""}'
  cp "$saves/1.json" "$work/story.json"
  day_line=$(awk '$3 == "day" && $4 == "menu" && $5 == "save" { print l; exit } $3 == "day" && $4 == "line" { l = $5 " " $6 }' \
    "$work/save.out")
  [ -n "$day_line" ] || fail "no day line before the day's save"
  # Slot 1 last: its check quick-saves the loaded prologue into slot 4.
  for k in 4 3 2 1; do
    y=$(row_y $k)
    { cat "$here/launch_$lang.txt" "$here/load.txt"
      printf '40 move 960 %d\n50 click 960 %d\n1 wait scene\n30 tap F8\n' "$y" "$y"; } > "$work/load.txt"
    DEBUG=noprint "$bin" --workdir "$dir" --input "$work/load.txt" --ticks 300 --events > "$work/load.out" 2>&1 \
      || { tail -20 "$work/load.out"; fail "loading slot $k ended with an error"; }
    has "$work/load.out" "loaded data from slot: $k"
    # The first events after the title.
    after=$(awk '$3 == "scene" && $4 == "title" { t = 1; next } t && $1 == "tick"' "$work/load.out" |
      grep -E '^tick [0-9]+ (scene|day line|night intro start)' | head -2 | cut -d' ' -f3- | paste -sd'|')
    case $k in
      1) want="scene basic prologue" ;;
      2) want="scene day 1|day line $day_line" ;;
      3) want="scene night 1|night intro start" ;;
      4) want="scene demoend " ;;
    esac
    [ "$after" = "$want" ] || fail "slot $k loaded as '$after', want '$want'"
  done
  # A story scene resumes at its script's start, not at the saved line (its
  # backlog is not used to resume): the quick save after the load holds the
  # first stop (skit, play, cake, action, then the wait), the slot more.
  [ "$(backlog "$saves/4.json")" = '"Backlog":["main-0","main-1","main-2","main-3","main-4"]' ] \
    || fail "the loaded prologue is not at its start: $(backlog "$saves/4.json")"
  [ "$(backlog "$work/story.json")" != "$(backlog "$saves/4.json")" ] || fail "slot 1 was saved at the prologue's start"

  # 3. Q through every scripted scene.
  dir="$work/$lang/skip"
  mkdir -p "$dir"
  printf 'DEBUG=1\n' > "$dir/.env"
  cat "$here/launch_$lang.txt" "$here/skip.txt" > "$work/skip.txt"
  "$bin" --workdir "$dir" --input "$work/skip.txt" --ticks 2000 --events --digest 1 > "$work/skip.out" 2>&1 \
    || { tail -20 "$work/skip.out"; fail "skip ended with an error"; }
  diff <(demo_events "$work/skip.out") "$here/skip.events" || fail "skip events differ from demo/skip.events"
  check_digests "$lang" "$work/skip.out" "$here/skip.digests" || fail "skip"
  echo "$lang: ok"
done
echo PASS
