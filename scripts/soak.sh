#!/usr/bin/env bash
# The monkey soak: the real game, headless and drawing every update, under
# random input (yorie-replay --monkey) in the sanitizer build, for a while.
#   scripts/soak.sh [MINUTES] [SEED]    default 60 minutes, seed 1
# Builds build-asan (YORIE_SANITIZE=1, as ./test.sh does) and plays in
# build-asan/soak/. DEBUG is on, so the debug keys (F1..F8, Q) are played
# too; slots 1-4 of every language are saved first so F1..F4 have something to load. Prints the
# "monkey:" lines (RSS every five minutes of play) and exits with the
# runner's status: 0 when the time ran out with no fault.
set -euo pipefail
YORIE_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$YORIE_ROOT/scripts/deps.sh"
minutes="${1:-60}"
seed="${2:-1}"
# shellcheck disable=SC2086
yorie_install $YORIE_PACKAGES
dir="$YORIE_ROOT/build-asan"
yorie_build "$dir" -DYORIE_WERROR=ON -DYORIE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYORIE_BENCH=OFF >/dev/null
bin="$dir/yorie-replay"
work="$dir/soak"
rm -rf "$work"
mkdir -p "$work"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" DEBUG=noprint
# Quick saves into slots 1-4 of every language from the prologue.
printf '30 tap F5\n40 tap F6\n50 tap F7\n60 tap F8\n' >"$work/saves.txt"
for lang in en ja zh-cn zh-tw; do
  printf '{"Lang":"%s","FXVolume":5,"MusicVolume":5,"Resolution":"1920x1080","WindowedResolution":"1920x1080"}' \
    "$lang" >"$work/settings.json"
  "$bin" --workdir "$work" --start basic:prologue --input "$work/saves.txt" --ticks 70 >/dev/null
done

echo "soak: seed $seed, $minutes minutes"
status=0
"$bin" --workdir "$work" --monkey "$seed" --ticks 1000000000 --seconds "$((minutes * 60))" --draw all >"$work/out.log" 2>&1 || status=$?
grep -E "monkey:|panic|ERROR|runtime error" "$work/out.log" | grep -v "monkey: jump" || true
echo "soak: exit status $status (log: $work/out.log)"
exit "$status"
