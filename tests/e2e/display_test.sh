#!/usr/bin/env bash
# The real game and its display:
# - no display at all: the game ends at once with status 1 and says why, in
#   main.log and on standard error (it used to run on with no window);
# - full screen on a virtual display without a window manager: the window
#   covers the screen and a click lands on what is drawn under it;
# - the display goes away while the game runs: a line in main.log, status 1,
#   and the settings file left whole.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie"
. "$(dirname "$0")/lib/xvfb.sh"
need_xvfb
work="$(mktemp -d)"
game=""
xvfb=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# No display: unset, or named but nobody answers there.
for case in unset :1999; do
  mkdir -p "$work/none-$case" && cd "$work/none-$case" || exit 1
  settings false
  if [ "$case" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$bin" > out.log 2> err.log
  else
    env -u WAYLAND_DISPLAY DISPLAY=$case SDL_AUDIODRIVER=dummy timeout 20 "$bin" > out.log 2> err.log
  fi
  rc=$?
  [ "$rc" = 1 ] || fail "display $case: status $rc (124: it ran on without a window)"
  want="failed to open the window: "
  grep -q "$want" main.log || fail "display $case: main.log says nothing: $(cat main.log)"
  grep -q "$want" err.log || fail "display $case: standard error says nothing: $(cat err.log)"
  grep "$want" main.log
done

# Full screen on a screen larger than the window the game starts with.
mkdir -p "$work/full" && cd "$work/full" || exit 1
start_xvfb 2560x1440x24
settings true
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" > out.log 2>&1 &
game=$!
wait_window "$game"
geom=""
for _ in $(seq 100); do
  geom="$(DISPLAY=$display xdotool getwindowgeometry "$window" 2>&1)"
  grep -q "Position: 0,0" <<<"$geom" && grep -q "Geometry: 2560x1440" <<<"$geom" && break
  sleep 0.1
done
echo "$geom"
grep -q "Position: 0,0" <<<"$geom" && grep -q "Geometry: 2560x1440" <<<"$geom" ||
  fail "full screen does not cover the 2560x1440 screen"
# "English" of the language menu, laid out for 2560x1440.
sleep 0.3
DISPLAY=$display xdotool mousemove 1280 760 click 1 >/dev/null 2>&1
for _ in $(seq 50); do grep -q "scene changed: preface" main.log && break; sleep 0.1; done
grep -q "scene changed: preface" main.log || { cat out.log; fail "the click on English did not count"; }

# Lose the display while the game runs.
cp settings.json settings.before
kill "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=""
rc=""
for _ in $(seq 100); do
  alive "$game" || { wait "$game"; rc=$?; break; }
  sleep 0.1
done
[ -n "$rc" ] || fail "the game runs on without its display"
game=""
[ "$rc" = 1 ] || fail "status $rc after the display went away"
tail -1 main.log | grep -q "lost the connection to the display $display" ||
  fail "main.log ends with: $(tail -1 main.log)"
cmp -s settings.json settings.before || fail "settings.json changed: $(cat settings.json)"
echo PASS
