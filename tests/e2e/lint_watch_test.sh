#!/usr/bin/env bash
# yorie-lint --watch DIR: the tree's failures at once, then on every change
# only what changed: a broken edit is "new: ..." (in lint's own words), the
# fix "fixed: ...", and an edit that changes nothing prints nothing new.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-lint"
fixtures="${YORIE_SOURCE_DIR:?}/tests/fixtures/lint"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- out:"; cat "$work/out"; echo "--- err:"; cat "$work/err"; exit 1; }
# Waits until FILE has N lines matching PATTERN.
wait_for() {  # file, pattern, count
  for _ in $(seq 600); do
    [ "$(grep -c -- "$2" "$1")" -ge "$3" ] && return 0
    sleep 0.1
  done
  fail "no $3 lines matching '$2' in $(basename "$1")"
}

cp -r "$fixtures/good" "$work/tree"
day="$work/tree/scripts/prod/en/day1.csv"
cp "$day" "$work/day1.csv"
"$bin" --watch "$work/tree" --lang en > "$work/out" 2> "$work/err" &
pid=$!
wait_for "$work/err" '^yorie-lint: 0 failure(s); watching ' 1
[ -s "$work/out" ] && fail "a clean tree printed failures"

printf 'bogus,row\n' >> "$day"
wait_for "$work/err" 'failure(s); watching ' 2
want='new: en: failed to load script(day 1): failed to find day script: unknown day command: bogus'
[ "$(cat "$work/out")" = "$want" ] || fail "the broken edit printed something else than: $want"

# Touching another file: checked again, nothing new to say.
printf "" >> "$work/tree/scripts/prod/en/faces.csv"
wait_for "$work/err" 'failure(s); watching ' 3
[ "$(wc -l < "$work/out")" = 1 ] || fail "an edit that changed nothing printed more"

cp "$work/day1.csv" "$day"
wait_for "$work/err" '^yorie-lint: 0 failure(s); watching ' 2
[ "$(tail -1 "$work/out")" = "fixed: ${want#new: }" ] || fail "the fix was not reported as fixed"
echo PASS
