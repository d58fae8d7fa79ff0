#!/usr/bin/env bash
# Plays the whole prologue of each language in the headless runner, holding S
# to go through the lines, and checks where it leaves to; also takes
# screenshots at the three resolutions.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '1 keydown S\n' > "$work/skip.txt"
for lang in en ja zh-cn zh-tw; do
  dir="$work/$lang"
  mkdir -p "$dir"
  printf '{\n  "Fullscreen": false,\n  "Lang": "%s",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' "$lang" > "$dir/settings.json"
  out="$("$bin" --workdir "$dir" --start basic:prologue --input "$work/skip.txt" --ticks 3000 --until-scene day --events 2>&1)"
  status=$?
  grep -q "^tick 0 scene basic prologue$" <<<"$out" || { echo "$out"; fail "$lang: prologue did not start"; }
  if ! grep -q "scene changed: day 1$" <<<"$out"; then
    echo "$out" | tail -20
    fail "$lang: the prologue did not end in day 1"
  fi
  [ $status = 0 ] || { echo "$out" | tail -20; fail "$lang: exit $status"; }
  grep -q "music play prologue.morning" <<<"$out" || fail "$lang: the prologue's music did not start"
  echo "$lang: ok"
done

# Screenshots in the middle of a line, at each resolution.
for res in 1280x720 1920x1080 2560x1440; do
  dir="$work/shot-$res"
  mkdir -p "$dir"
  printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "%s",\n  "WindowedResolution": "%s"\n}' "$res" "$res" > "$dir/settings.json"
  "$bin" --workdir "$dir" --start basic:prologue --ticks 120 --shot "120:$dir/shot.png" >/dev/null 2>&1 \
    || fail "screenshot run at $res"
  [ -s "$dir/shot.png" ] || fail "no screenshot at $res"
  if [ -n "${YORIE_SHOTS:-}" ]; then mkdir -p "$YORIE_SHOTS"; cp "$dir/shot.png" "$YORIE_SHOTS/prologue-$res.png"; fi
done
echo PASS
