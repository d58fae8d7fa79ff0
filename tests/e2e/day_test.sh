#!/usr/bin/env bash
# Day 1 end to end on the headless runner, in every language, against the
# committed events of day/:
#   play       from the date card through both selects, the peanut dragged
#              onto Moko and confirmed, the open phase's interrupts and poses
#              and the judge, to chapter 1;
#   save       the same day up to skit 4 with a debug quick save (F5, slot 1)
#              while the gift's effect is pending and a save into slot 2 from
#              the day's menu; the two slot files are checked;
#   load       slot 2 loaded from the title: the same line, survivors and
#              items, and the day played on to chapter 1;
#   quickload  slot 1 loaded from the title: the pending effect applied once.
# The inputs hold for every language (see play.txt), so one events file
# serves all four. Only the day's, the scenes' and the music's events are
# compared: the drawer's sounds (voice blips) follow each language's text.
# Each run's state digests are compared with day/NAME.digests
# (lib/digests.sh).
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
here="$(cd "$(dirname "$0")" && pwd)/day"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/digests.sh"
events() { grep -E '^tick [0-9]+ (day|scene|music) ' "$1"; }
has() { grep -qF -- "$2" "$1" || { tail -20 "$1"; fail "$lang: missing '$2'"; }; }
# The survivors as the last "day survivor" events up to a tick say, one per line.
survivors() {  # file, last tick
  events "$1" | awk -v last="$2" '$1 == "tick" && $2 <= last && $3 == "day" && $4 == "survivor" {
    s[$5] = $5 " " $6 " " $7 " " $8 } END { for (k in s) print s[k] }' | sort
}

for lang in en ja zh-cn zh-tw; do
  dir="$work/$lang"
  mkdir -p "$dir"
  printf '{\n  "Fullscreen": false,\n  "Lang": "%s",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n' "$lang" > "$dir/settings.json"
  printf '  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' >> "$dir/settings.json"

  "$bin" --workdir "$dir" --start day:1 --input "$here/play.txt" --until-scene basic:chapter1 --ticks 4000 \
    --events --digest 1 \
    > "$work/play.out" 2>&1 || { tail -20 "$work/play.out"; fail "$lang: play ended with an error"; }
  has "$work/play.out" "scene changed: basic chapter1"
  diff <(events "$work/play.out") "$here/play.events" || fail "$lang: play events differ from day/play.events"
  check_digests "$lang" "$work/play.out" "$here/play.digests" || fail "$lang: play"

  printf 'DEBUG=1\n' > "$dir/.env"
  "$bin" --workdir "$dir" --start day:1 --input "$here/save.txt" --ticks 1800 --events --digest 1 \
    > "$work/save.out" 2>&1 || { tail -20 "$work/save.out"; fail "$lang: save ended with an error"; }
  rm "$dir/.env"
  has "$work/save.out" "saved data to slot: 2"
  diff <(events "$work/save.out") "$here/save.events" || fail "$lang: save events differ from day/save.events"
  check_digests "$lang" "$work/save.out" "$here/save.digests" || fail "$lang: save"
  slot1="$dir/SavesDir/$lang/1.json" slot2="$dir/SavesDir/$lang/2.json"
  [ -f "$slot1" ] && [ -f "$slot2" ] || fail "$lang: missing slot files"
  # Slot 1, quick-saved on Moko's first line: the gift's effect still pending,
  # the peanut already gone with her.
  for want in '"Progress":{"SceneName":"day","SceneID":"1"}' \
    '"main-63","main-64"],"EffectInQueue":{"Target":"moko","Appeal":25}}' \
    '{"ID":"moko","IsPresent":true,"Appeal":30,"Health":3}' '{"ID":"peanuts","IsPresent":false}'; do
    has "$slot1" "$want"
  done
  # Slot 2, saved from the menu at line 100: the effect applied, Chio gone.
  for want in '"Progress":{"SceneName":"day","SceneID":"1"}' \
    '"main-99","main-100"],"EffectInQueue":{"Target":"","Appeal":0}}' \
    '{"ID":"moko","IsPresent":true,"Appeal":55,"Health":3}' '{"ID":"chio","IsPresent":false,"Appeal":28,"Health":3}' \
    '{"ID":"rubberband","IsPresent":false},{"ID":"peanuts","IsPresent":false}'; do
    has "$slot2" "$want"
  done

  "$bin" --workdir "$dir" --start title --input "$here/load.txt" --until-scene basic:chapter1 --ticks 3000 \
    --events --digest 1 \
    > "$work/load.out" 2>&1 || { tail -20 "$work/load.out"; fail "$lang: load ended with an error"; }
  has "$work/load.out" "loaded data from slot: 2"
  diff <(events "$work/load.out") "$here/load.events" || fail "$lang: load events differ from day/load.events"
  check_digests "$lang" "$work/load.out" "$here/load.digests" || fail "$lang: load"
  # The line current when slot 2 was saved is the first line after the load,
  # and the survivors are those of that moment.
  saved_at=$(events "$work/save.out" | awk '$4 == "menu" && $5 == "save" { print $2 }')
  saved_line=$(events "$work/save.out" | awk -v t="$saved_at" '$4 == "line" && $2 <= t { l = $5 } END { print l }')
  loaded_at=$(events "$work/load.out" | awk '$3 == "scene" && $4 == "day" { print $2 }')
  loaded_line=$(events "$work/load.out" | awk '$4 == "line" { print $5; exit }')
  [ -n "$saved_line" ] && [ "$saved_line" = "$loaded_line" ] || fail "$lang: saved at line '$saved_line', loaded at '$loaded_line'"
  [ "$(survivors "$work/save.out" "$saved_at")" = "$(survivors "$work/load.out" "$loaded_at")" ] \
    || fail "$lang: the loaded survivors are not those saved"

  "$bin" --workdir "$dir" --start title --input "$here/quickload.txt" --until-scene basic:chapter1 --ticks 3000 \
    --events --digest 1 \
    > "$work/quickload.out" 2>&1 || { tail -20 "$work/quickload.out"; fail "$lang: quickload ended with an error"; }
  has "$work/quickload.out" "loaded data from slot: 1"
  diff <(events "$work/quickload.out") "$here/quickload.events" \
    || fail "$lang: quickload events differ from day/quickload.events"
  check_digests "$lang" "$work/quickload.out" "$here/quickload.digests" || fail "$lang: quickload"
  echo "$lang: ok"
done
echo PASS
