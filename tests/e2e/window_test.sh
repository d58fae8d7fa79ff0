#!/usr/bin/env bash
# Smoke test of the real game under a virtual display: a window titled
# "YORIE" appears at the size the settings ask for and takes a click.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie"
# test.sh installs both; without them the test fails rather than passing unseen.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "FAIL: Xvfb or xdotool missing (scripts/deps.sh installs them)"; exit 1; }
work="$(mktemp -d)"
# A display number no other X server (another test run) holds.
n=$((90 + RANDOM % 100))
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=":$n"
game=""
cleanup() { [ -n "$game" ] && kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
# -noreset: by default the server resets when its last client leaves, and a
# game connecting while the readiness probe below disconnects was refused
# and ran on without a window.
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
up=""
for _ in $(seq 200); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && { up=1; break; }; sleep 0.1; done
[ -n "$up" ] || { echo "FAIL: Xvfb did not start on $display"; exit 1; }
cd "$work"
printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "1280x720",\n  "WindowedResolution": "1280x720"\n}' > settings.json
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" > out.log 2>&1 &
game=$!
found=""
for _ in $(seq 300); do
  found="$(DISPLAY=$display xdotool search --name '^YORIE$' 2>/dev/null | head -1)"
  [ -n "$found" ] && break
  if ! kill -0 "$game" 2>/dev/null; then
    cat out.log; echo "FAIL: game exited early"; exit 1
  fi
  sleep 0.1
done
[ -n "$found" ] || { cat out.log; echo "FAIL: no window titled YORIE"; exit 1; }
# The window may be resized to the settings' size after it first shows:
# under load that can take a while, so poll.
geom=""
for _ in $(seq 100); do
  geom="$(DISPLAY=$display xdotool getwindowgeometry "$found" 2>&1)"
  grep -q "Geometry: 1280x720" <<<"$geom" && break
  sleep 0.1
done
echo "$geom"
grep -q "Geometry: 1280x720" <<<"$geom" || { echo "FAIL: window is not 1280x720"; exit 1; }

# A click (press and release sent back to back, within one update) on
# "English" leaves the language menu.
DISPLAY=$display xdotool mousemove --window "$found" 640 380 >/dev/null 2>&1
sleep 0.3
DISPLAY=$display xdotool click 1 >/dev/null 2>&1
for _ in $(seq 50); do grep -q "scene changed: preface" out.log && break; sleep 0.1; done
grep -q "scene changed: preface" out.log || { cat out.log; echo "FAIL: the click on English did not count"; exit 1; }
echo PASS
