#!/usr/bin/env bash
# The real game killed (SIGKILL) at random moments while it quick-saves into
# slots 1 to 4 over and over (DEBUG=1, F5 to F8): after every kill each slot
# is a whole file the game wrote, and temporary files do not pile up. (The
# settings file and many more kills: tests/game/savedata/kill_test.cpp.)
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
rounds="${KILL_ROUNDS:-40}"

keys=(F5 F6 F7 F8)
for ((i = 0; i < 3000; i++)); do echo "$((2 * i + 1)) tap ${keys[i % 4]}"; done > "$work/saves.txt"
run() { DEBUG=1 exec "$bin" --workdir "$work/w" --start basic:prologue --input "$work/saves.txt" "$@"; }
slots="$work/w/SavesDir/ja"

# After each kill: the slots are copied aside (checked all at once at the
# end, one interpreter start instead of one per kill) and each slot has at
# most the one temporary file its interrupted write left.
keep() {
  mkdir -p "$work/seen/$1"
  cp "$slots"/[1-4].json "$work/seen/$1/" || fail "round $1: a slot is missing"
  for n in 1 2 3 4; do
    t="$(find "$slots" -name "$n.json.tmp-*" | wc -l)"
    [ "$t" -le 1 ] || fail "round $1: slot $n has $t temporary files"
  done
}

(run --ticks 8 >/dev/null 2>&1) || fail "the first saves failed"
keep start
for ((r = 0; r < rounds; r++)); do
  (run >/dev/null 2>&1) &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 400 + 50)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  keep "$r"
done
# A run that ends normally clears what the last kill left.
(run --ticks 8 >/dev/null 2>&1) || fail "the last saves failed"
left="$(find "$work/w" -name '*.tmp-*' | wc -l)"
[ "$left" = 0 ] || fail "$left temporary files left: $(find "$work/w" -name '*.tmp-*')"

# Every copy is one whole line of JSON that the game wrote.
python3 - "$work/seen" <<'PY' || exit 1
import json, os, sys
root = sys.argv[1]
for rnd in sorted(os.listdir(root)):
    for n in range(1, 5):
        text = open(os.path.join(root, rnd, f"{n}.json"), encoding="utf-8").read()
        if not text.endswith("\n") or text.count("\n") != 1:
            sys.exit(f"FAIL: round {rnd}: slot {n} is not one whole line: {len(text)} bytes")
        data = json.loads(text)
        if data.get("Version") != "0.0.1" or data.get("Progress", {}).get("SceneName") != "basic":
            sys.exit(f"FAIL: round {rnd}: slot {n} is not a slot the game wrote: {text[:80]}")
PY
echo PASS
