#!/usr/bin/env bash
# The scenes played with the keyboard alone (tests/e2e/keys/):
#   story  the prologue read with Return and Z on the updates the clicks of
#          story/clicks.txt let go: the same events and state digests;
#   day    day 1 to chapter 1 by Return, Tab, Shift+Tab, Esc and S, in every
#          language, and in English at 1280x720 (the ring's boxes scale);
#   night  night 1 by Return, number keys, arrows and Tab: a scold, a death,
#          the retry by Return, then answered well to the demo end, in English
#          and Japanese (a slower pace). Its events are compared without ticks;
#   demo   the whole demo in English at 1920x1080, from the language menu (no
#          settings.json) through the credits back to the preface: the
#          stretches above joined by the title, chapter 1's card and the demo
#          end's save (slot 1) and credits; key lines only. Its events up to
#          the preface are compared without ticks (lib/wholedemo.sh).
# The focus events ("focus day ...", "focus night ...") are part of each file.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
e2e="$(cd "$(dirname "$0")" && pwd)"
here="$e2e/keys"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$e2e/lib/digests.sh"
. "$e2e/lib/wholedemo.sh"

settings() {  # dir, lang, resolution
  mkdir -p "$1"
  printf '{\n  "Fullscreen": false,\n  "Lang": "%s",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "%s",\n  "WindowedResolution": "%s"\n}' \
    "$2" "$3" "$3" > "$1/settings.json"
}

settings "$work/story" en 1920x1080
printf 'DEBUG=1\n' > "$work/story/.env"
"$bin" --workdir "$work/story" --start basic:prologue --input "$here/story.txt" --ticks 400 --events --digest 1 \
  > "$work/story.out" 2>&1 || { tail -20 "$work/story.out"; fail "story: the run ended with an error"; }
diff <(grep '^tick' "$work/story.out" | grep -v '^tick [0-9]* digest ') "$e2e/story/clicks.events" \
  || fail "story: the keys' events differ from the clicks' (story/clicks.events)"
check_digests en "$work/story.out" "$e2e/story/clicks.digests" || fail "story by keys"

for run in en:1920x1080 ja:1920x1080 zh-cn:1920x1080 zh-tw:1920x1080 en:1280x720; do
  lang="${run%%:*}" res="${run#*:}" dir="$work/day-$lang-$res"
  settings "$dir" "$lang" "$res"
  "$bin" --workdir "$dir" --start day:1 --input "$here/day.txt" --until-scene basic:chapter1 --ticks 4000 --events \
    > "$dir.out" 2>&1 || { tail -20 "$dir.out"; fail "day $run: the run ended with an error"; }
  diff <(grep -E '^tick [0-9]+ (day|scene|music|focus) ' "$dir.out") "$here/day.events" \
    || fail "day $run: events differ from keys/day.events"
done

for lang in en ja; do
  dir="$work/night-$lang"
  settings "$dir" "$lang" 1920x1080
  "$bin" --workdir "$dir" --start night:1 --input "$here/night.txt" --until-scene demoend --ticks 30000 --events \
    > "$dir.out" 2>&1 || { tail -20 "$dir.out"; fail "night $lang: the run ended with an error"; }
  diff <(grep -E '^tick [0-9]+ (night|scene|focus) ' "$dir.out" | cut -d' ' -f3-) "$here/night.events" \
    || fail "night $lang: events differ from keys/night.events"
done
foreign="$(foreign_lines "$here/demo.txt" 'tap|keydown|keyup|wait')"
[ -z "$foreign" ] || fail "demo: keys/demo.txt holds lines that are not keys or waits: $foreign"
dir="$work/demo"
mkdir -p "$dir"
# No settings.json: a 1920-wide monitor opens the window at 1920x1080.
"$bin" --workdir "$dir" --input "$here/demo.txt" --monitor 1920 --ticks 20000 --events > "$dir.out" 2>&1 \
  || { tail -20 "$dir.out"; fail "demo: the run ended with an error"; }
back="$(came_back "$dir.out")"
[ -n "$back" ] || { tail -20 "$dir.out"; fail "demo: never came back to the preface after the credits"; }
diff <(whole_demo_events "$dir.out") "$here/demo.events" || fail "demo: events differ from keys/demo.events"
grep -q '"Progress":{"SceneName":"demoend"' "$dir/SavesDir/en/1.json" || fail "demo: slot 1 does not hold the demo end"
echo "demo: back at the preface on update $back"
echo PASS
