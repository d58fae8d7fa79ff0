#!/usr/bin/env bash
# yorie-lint on a day's selects: a survivor's figure can only be clicked
# while the room draws it, so a select whose labelled survivors are all
# hidden, or have no place in the room, is reported with its file and line.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-lint"
fixtures="${YORIE_SOURCE_DIR:?}/tests/fixtures/lint"
fail() { echo "FAIL: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/good" "$work/day"
# In the fixture's faces, Taki has no place in the room.
cat > "$work/day/scripts/prod/en/day1.csv" <<'CSV'
skit,1
hide,moko
# Moko alone is labelled, and hidden.
select
m,Who?
label,1,moko
  moko,Me.
  jump,next
skit,2
select
m,"Who now? Moko is still hidden, Chio is not."
label,2,moko
  jump,next
label,2,chio
  jump,next
skit,3
hide,moko
select
m,Taki has no place in the room and Moko is hidden again.
label,3,taki
  jump,next
label,3,moko
  jump,next
skit,4
hide,chio,moko
select
m,Nobody to show.
label,4,moko
  jump,next
skit,5
hide
select
m,Everyone is back.
label,5,moko
  jump,next
skit,6
goto,basic,chapter1
CSV
out="$("$bin" --assets "$work/day" --lang en 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "selects nobody can answer exit $rc: $out"
# Playing the paths also finds the first select stuck; only the hidden-survivor reports are this check's.
out="$(grep "can only be answered" <<<"$out")"
f='en: demo/scripts/prod/en/day1.csv'
want="$f:4: select in skit 1 can only be answered by survivors the player cannot click: moko (hidden)
$f:18: select in skit 3 can only be answered by survivors the player cannot click: moko (hidden), taki (not in the room)
$f:26: select in skit 4 can only be answered by survivors the player cannot click: moko (hidden)"
[ "$out" = "$want" ] || fail "selects printed:
$out
want:
$want"

# The same script with nobody hidden is clean.
sed -i 's/^hide,.*$/hide/' "$work/day/scripts/prod/en/day1.csv"
out="$("$bin" --assets "$work/day" --lang en 2>/dev/null)"; rc=$?
[ "$rc" = 0 ] && [ -z "$out" ] || fail "without hiding exits $rc: $out"
echo PASS
