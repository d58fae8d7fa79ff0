#!/usr/bin/env bash
# Smoke test of the real game under a virtual display: a window titled
# "YORIE" appears at the size the settings ask for and takes a click.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: Xvfb/xdotool missing"; exit 77; }
work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
game=""
cleanup() { [ -n "$game" ] && kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
cd "$work"
printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "1280x720",\n  "WindowedResolution": "1280x720"\n}' > settings.json
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" > out.log 2>&1 &
game=$!
found=""
for _ in $(seq 300); do
  found="$(DISPLAY=$display xdotool search --name '^YORIE$' 2>/dev/null | head -1)"
  [ -n "$found" ] && break
  if ! kill -0 "$game" 2>/dev/null; then
    if grep -q "no such scene: launch" out.log; then echo "SKIP: no launch scene yet"; exit 77; fi
    cat out.log; echo "FAIL: game exited early"; exit 1
  fi
  sleep 0.1
done
[ -n "$found" ] || { cat out.log; echo "FAIL: no window titled YORIE"; exit 1; }
sleep 0.5
geom="$(DISPLAY=$display xdotool getwindowgeometry "$found" 2>&1)"
echo "$geom"
if ! kill -0 "$game" 2>/dev/null && grep -q "no such scene: launch" out.log; then
  echo "SKIP: no launch scene yet"; exit 77
fi
echo "$geom" | grep -q "Geometry: 1280x720" || { echo "FAIL: window is not 1280x720"; exit 1; }

# A click (press and release sent back to back, within one update) on
# "English" leaves the language menu.
DISPLAY=$display xdotool mousemove --window "$found" 640 380 >/dev/null 2>&1
sleep 0.3
DISPLAY=$display xdotool click 1 >/dev/null 2>&1
for _ in $(seq 50); do grep -q "scene changed: preface" out.log && break; sleep 0.1; done
grep -q "scene changed: preface" out.log || { cat out.log; echo "FAIL: the click on English did not count"; exit 1; }
echo PASS
