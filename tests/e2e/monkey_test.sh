#!/usr/bin/env bash
# A short monkey soak: random play (yorie-replay --monkey) over a few seeds,
# drawing every update, with the debug keys on. No run may end in an error
# or a fault; between them they visit every scene the game has; the same
# seed plays the same game.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export DEBUG=noprint

"$bin" --monkey x >/dev/null 2>&1; [ $? = 2 ] || fail "bad --monkey should exit 2"

# Slots 1-4 of every language hold quick saves, so F1..F4 have something to
# load whichever language the monkey picks.
printf '30 tap F5\n40 tap F6\n50 tap F7\n60 tap F8\n' >"$work/saves.txt"
mkdir -p "$work/w"
for lang in en ja zh-cn zh-tw; do
  printf '{"Lang":"%s","FXVolume":5,"MusicVolume":5,"Resolution":"1920x1080","WindowedResolution":"1920x1080"}' \
    "$lang" >"$work/w/settings.json"
  "$bin" --workdir "$work/w" --start basic:prologue --input "$work/saves.txt" --ticks 70 >/dev/null \
    || fail "quick saves for the monkey ($lang)"
done

ticks="${YORIE_MONKEY_TICKS:-3000}"
seen=""
for seed in 1 2 3; do
  out="$("$bin" --workdir "$work/w" --monkey "$seed" --ticks "$ticks" --draw all --events 2>&1)"; rc=$?
  [ "$rc" = 0 ] || fail "seed $seed exits $rc:
$(tail -20 <<<"$out")"
  grep -q "panic" <<<"$out" && fail "seed $seed: a fault:
$(grep -A5 panic <<<"$out")"
  grep -q "monkey: updates per scene:" <<<"$out" || fail "seed $seed: no summary"
  seen="$seen
$(grep -E '^tick [0-9]+ scene ' <<<"$out" | awk '{print $4 ($5 == "" ? "" : ":" $5)}')"
  scenes="$(grep -m1 -oE 'monkey: scenes:.*' <<<"$out" | cut -d: -f3-)"
done

# Every scene the game has was played at least once.
[ -n "$scenes" ] || fail "no scene list"
for scene in $scenes; do
  grep -qx "$scene" <<<"$seen" || fail "no seed reached scene $scene"
done

# The same seed, the same play.
a="$("$bin" --workdir "$work/a" --monkey 7 --ticks 1000 --events | grep -E '^tick ')"
b="$("$bin" --workdir "$work/b" --monkey 7 --ticks 1000 --events | grep -E '^tick ')"
[ "$a" = "$b" ] || fail "seed 7 played two different games"
echo PASS
