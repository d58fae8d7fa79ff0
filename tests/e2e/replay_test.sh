#!/usr/bin/env bash
# The headless runner drives the real game: start-up lines, the scene table,
# its exit statuses and its argument checks.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Bad arguments and bad input files exit 2.
"$bin" --bogus >/dev/null 2>&1; [ $? = 2 ] || fail "unknown argument should exit 2"
"$bin" --ticks x >/dev/null 2>&1; [ $? = 2 ] || fail "bad --ticks should exit 2"
printf '1 jump 3\n' > "$work/bad.txt"
"$bin" --workdir "$work/w0" --input "$work/bad.txt" >/dev/null 2>&1; [ $? = 2 ] || fail "bad verb should exit 2"
printf '1 click 10\n' > "$work/bad2.txt"
"$bin" --workdir "$work/w0" --input "$work/bad2.txt" >/dev/null 2>&1; [ $? = 2 ] || fail "click without y should exit 2"

# Numbers out of range, in the input or in the flags, and inputs that are no
# file: exit 2 at once with a line that says what is wrong.
while IFS='|' read -r line want; do
  printf '%s\n' "$line" > "$work/range.txt"
  err="$(timeout 20 "$bin" --workdir "$work/w0" --input "$work/range.txt" 2>&1 >/dev/null)"; rc=$?
  [ "$rc" = 2 ] || fail "input '$line' exits $rc"
  grep -qF "$want" <<<"$err" || fail "input '$line' printed: $err"
done <<'CASES'
1 move 100001 0|bad number 100001 (-100000 to 100000)
1 click 5 -99999999999999999999|bad number -99999999999999999999
1000000001 tap Z|bad tick 1000000001 (1 to 1000000000)
9223372036854775807 tap Z|bad tick 9223372036854775807
1 wheel nan|bad number nan
1 wheel 1e400|bad number 1e400
1 wheel 2x|bad number 2x
1 wheel 10001|bad number 10001
1 pad press Z|unknown pad button Z
1 pad tap|pad tap takes a button
1 pad axis LEFTZ 10|unknown pad axis LEFTZ
1 pad axis RIGHTX 32768|bad pad axis value 32768 (-32768 to 32767)
1 pad axis RIGHTX|pad axis takes an axis and a value
1 pad shake|pad takes press, release, tap, axis, connect or disconnect
1 pad connect A|pad connect takes nothing more
CASES
mkdir -p "$work/folder-input"
mkfifo "$work/fifo-input"
ln -s /dev/zero "$work/zero-input"
for input in "$work/folder-input" "$work/fifo-input" "$work/zero-input"; do
  err="$(timeout 20 "$bin" --workdir "$work/w0" --input "$input" 2>&1 >/dev/null)"; rc=$?
  [ "$rc" = 2 ] || fail "input $input exits $rc"
  grep -q "cannot read input file: open $input: " <<<"$err" || fail "input $input printed: $err"
done
for flags in "--ticks 1000000001" "--ticks -1" "--monitor 0" "--monitor 100001" "--shot 0:x.png" \
             "--shot 99999999999999999999:x.png" "--seed 99999999999999999999" "--seconds 0" "--seconds 1000000001"; do
  # shellcheck disable=SC2086
  timeout 20 "$bin" --workdir "$work/w0" $flags >/dev/null 2>&1; rc=$?
  [ "$rc" = 2 ] || fail "flags $flags exit $rc"
done

printf '1 wait\n' > "$work/bad3.txt"
"$bin" --workdir "$work/w0" --input "$work/bad3.txt" >/dev/null 2>&1; [ $? = 2 ] || fail "wait without an event should exit 2"
printf '1 reply yes no\n' > "$work/bad4.txt"
"$bin" --workdir "$work/w0" --input "$work/bad4.txt" >/dev/null 2>&1; [ $? = 2 ] || fail "reply with two IDs should exit 2"

# What the input still waits for when the ticks run out is said on stderr
# (the night's own replay is tests/e2e/night_test.sh).
printf '1 reply yes\n2 wait night intro start\n' > "$work/waits.txt"
err="$("$bin" --workdir "$work/w2" --input "$work/waits.txt" --ticks 5 2>&1 >/dev/null)" || fail "waiting run"
grep -q "^yorie-replay: never saw the event 'night intro start'$" <<<"$err" || { echo "$err"; fail "no word of the event"; }
grep -q "^yorie-replay: the reply yes was never on screen$" <<<"$err" || { echo "$err"; fail "no word of the reply"; }

# An input script with every verb is accepted.
cat > "$work/all.txt" <<'IN'
# comment line
1 move 10 20
1 click 30 40   # trailing comment
2 press right
3 release right
4 keydown Z
5 keyup Z
6 tap F5
7 wheel -1.5
IN
out="$("$bin" --workdir "$work/w1" --input "$work/all.txt" --ticks 3 --events 2>&1)"
status=$?
echo "$out"
if grep -q "panic: no such scene: launch $" <<<"$out"; then
  # Until the first scene kinds exist the run ends as the game would.
  [ $status = 1 ] || fail "panic should exit 1, got $status"
  grep -q "panic and game exited$" <<<"$out" || fail "missing 'panic and game exited'"
  grep -q "Starting game..." "$work/w1/main.log" || fail "main.log lacks the start line"
else
  [ $status = 0 ] || fail "run should exit 0, got $status"
  grep -q "^tick 1 scene launch $" <<<"$out" || fail "missing the launch scene event"
  grep -q "scene changed: launch " "$work/w1/main.log" || fail "main.log lacks the scene change"
fi
grep -qE "^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} Starting game\.\.\.$" <<<"$out" \
  || fail "log line format"
echo PASS
