#!/usr/bin/env bash
# The headless runner's sound events: a story scene starts its track and its
# effects, and two runs give the same events (headless sound is counted in
# updates, not wall-clock time). No sound device is needed.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() { "$bin" --workdir "$work/$1" --start basic:prologue --events --ticks 300 2>&1 | grep -E '^tick [0-9]+ (music|fx) '; }
first="$(run a)" || fail "no sound events at all"
echo "$first" | head -5
grep -qE '^tick [0-9]+ music play [a-z0-9_]+\.[a-z0-9_]+$' <<<"$first" || fail "no 'music play DIR.ID' event"
grep -vqE '^tick [0-9]+ (music (play [a-z0-9_]+\.[a-z0-9_]+|stop|fadeout)|fx [a-z0-9_/]+)$' <<<"$first" \
  && fail "malformed event: $(grep -vE '^tick [0-9]+ (music (play [a-z0-9_]+\.[a-z0-9_]+|stop|fadeout)|fx [a-z0-9_/]+)$' <<<"$first" | head -1)"
second="$(run b)"
[ "$first" = "$second" ] || fail "two runs gave different sound events"
if grep -q "failed to" "$work/a/main.log"; then fail "the log reports a failure: $(grep 'failed to' "$work/a/main.log" | head -1)"; fi
echo PASS
