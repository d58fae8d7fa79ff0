#!/usr/bin/env bash
# Smoke test of the real game under a virtual display: a window titled
# "YORIE" appears at the size the settings ask for and takes a click.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie"
. "$(dirname "$0")/lib/xvfb.sh"
need_xvfb
work="$(mktemp -d)"
game=""
cleanup() { [ -n "$game" ] && kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
start_xvfb 1920x1080x24
cd "$work"
# Both ways of showing frames: the one chosen from the renderer (under Xvfb,
# Mesa's llvmpipe draws on the processor: our own screen, drawn where it
# changed) and the GPU path, asked for.
for renderer in "" gpu; do
  case "$renderer" in
    "") want="presenting with damage from our own software screen: the renderer draws on the processor" ;;
    gpu) want="presenting with the renderer: asked for by RENDERER=gpu" ;;
  esac
  rm -f out.log
  settings false
  DISPLAY=$display SDL_AUDIODRIVER=dummy RENDERER=$renderer "$bin" > out.log 2>&1 &
  game=$!
  wait_window "$game"
  found=$window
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
  grep -qF "$want" out.log || { cat out.log; echo "FAIL: RENDERER=$renderer: no line '$want'"; exit 1; }
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  game=""
done
echo PASS
