# Sourced by the tests that need a display. start_xvfb SIZE starts a virtual
# X server of that screen size on a display number no other X server (another
# test run) holds, sets $display and $xvfb, and waits until it answers.
# -noreset: by default the server resets when its last client leaves, and a
# game connecting while the readiness probe disconnects was refused.
start_xvfb() {
  local n=$((90 + RANDOM % 100))
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  display=":$n"
  Xvfb "$display" -screen 0 "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "FAIL: Xvfb did not start on $display"
  exit 1
}

# test.sh installs both; without them a test fails rather than passing unseen.
need_xvfb() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "FAIL: Xvfb or xdotool missing (scripts/deps.sh installs them)"; exit 1; }
}

# alive PID: the process runs (an ended child not yet waited for does not).
alive() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"; }

# wait_window PID: the id of the game's window titled "YORIE" in $window, or
# FAIL when the game ends first or none shows.
wait_window() {
  window=""
  for _ in $(seq 300); do
    window="$(DISPLAY=$display xdotool search --name '^YORIE$' 2>/dev/null | head -1)"
    [ -n "$window" ] && return 0
    alive "$1" || { cat out.log; echo "FAIL: game exited early"; exit 1; }
    sleep 0.1
  done
  cat out.log
  echo "FAIL: no window titled YORIE"
  exit 1
}

# settings FULLSCREEN: a settings.json for a game in English at 1280x720 without sound.
settings() {
  printf '{\n  "Fullscreen": %s,\n  "Lang": "en",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n' "$1" > settings.json
  printf '  "Resolution": "1280x720",\n  "WindowedResolution": "1280x720"\n}' >> settings.json
}
