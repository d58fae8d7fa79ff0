#!/usr/bin/env bash
# The game and its log under hostile conditions, through the headless runner
# (it starts up exactly as the game does):
# - standard output is a pipe whose reader has gone: the game plays to the end;
# - main.log cannot be opened: the game plays on and says so on standard error;
# - main.log left large by earlier runs is cut below its limit at start.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$bin" --start basic:prologue --ticks 300 --events "$@"; }

# A pipe whose read end is closed before the game starts, so that every write
# to standard output fails; the runner's exit status as a shell reports it.
python3 - "$bin" --workdir "$work/pipe" --start basic:prologue --ticks 300 --events <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
code = subprocess.run(sys.argv[1:], stdout=w).returncode
sys.exit(code if code >= 0 else 128 - code)
PY
rc=$?
[ "$rc" = 0 ] || fail "with standard output closed the game ended with status $rc"
grep -q "scene changed: basic prologue" "$work/pipe/main.log" ||
  fail "main.log misses lines: $(cat "$work/pipe/main.log")"

mkdir -p "$work/folder/main.log"
(cd "$work/folder" && run > out.txt 2> err.txt)
rc=$?
[ "$rc" = 0 ] || fail "with main.log a folder the game ended with status $rc: $(cat "$work/folder/err.txt")"
grep -q "cannot open logfile:open ./main.log: " "$work/folder/err.txt" ||
  fail "nothing on standard error: $(cat "$work/folder/err.txt")"
grep -q "tick 61 fx survivor_voice" "$work/folder/out.txt" || fail "the game did not play on"

# 3 MiB of earlier runs: what is left is the newest part, whole lines, under 1 MiB.
mkdir -p "$work/big"
python3 -c '
import sys
with open(sys.argv[1], "w") as f:
    for i in range(60000): f.write("2024/01/01 10:00:00 an earlier run, line %d\n" % i)
' "$work/big/main.log"
(cd "$work/big" && run > /dev/null 2>&1) || fail "the run after a large main.log failed"
size=$(stat -c %s "$work/big/main.log")
[ "$size" -le $((1024 * 1024)) ] || fail "main.log is $size bytes"
head -1 "$work/big/main.log" | grep -qE '^2024/01/01 10:00:00 an earlier run, line [0-9]+$' ||
  fail "main.log starts mid-line: $(head -c 80 "$work/big/main.log")"
grep -q "line 59999$" "$work/big/main.log" || fail "the newest earlier lines are gone"
tail -1 "$work/big/main.log" | grep -q "scene changed: basic prologue" || fail "this run's lines are missing"
echo PASS
