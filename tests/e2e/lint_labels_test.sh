#!/usr/bin/env bash
# yorie-lint reports a night label no click can reach, with its file and
# line: one for "nop" (silence at a question is scolded, never an answer),
# and one whose reply a q accepts but shows only fourth, where no reply has a
# place on screen. Labels some click reaches pass. And a reply whose name is
# too wide for its blob (seven columns), with the catalogue's line.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-lint"
fixtures="${YORIE_SOURCE_DIR:?}/tests/fixtures/lint"
fail() { echo "FAIL: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/good" "$work/tree"
en="$work/tree/scripts/prod/en"
cat > "$en/night1.csv" <<'CSV'
skit,1
cake,desk-up
q,yes|no,yes|no|nop
s,n,Awake?
label,1,yes
s,n,Good.
jump,next
label,1,no
s,n,Liar.
jump,next
label,1,nop
s,n,Asleep then.
jump,next
skit,2
q,yes|no|why|sorry,yes|no|sorry
s,n,Sorry?
label,2,yes
s,n,Fine.
jump,next
label,2,sorry
s,n,Never shown.
jump,next
skit,3
q,no|yes,yes
s,n,Again?
label,3,yes
s,n,Good.
goto,demoend
CSV

out="$("$bin" --assets "$work/tree" --lang en 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "unreachable labels exit $rc"
n="en: demo/scripts/prod/en/night1.csv"
want="$n: line 11: label \"1,nop\" is never reached: silence at a question is scolded, never answered \"nop\"
$n: line 20: label \"2,sorry\" is never reached: no q of skit 2 shows the reply \"sorry\" among the first 3 it offers, the only ones with a place on screen"
[ "$out" = "$want" ] || fail "printed:
$out
want:
$want"

cp -r "$fixtures/good" "$work/wide"
printf 'id,name\nsilent,...\nyes,Yes\nno,No\nsorry,Sorry again!\nwhy,Why?\n' > "$work/wide/scripts/prod/en/candidates.csv"
# The Japanese face draws "…" full-width: "えっ……" takes 8 columns.
printf 'id,name\nsilent,……\nyes,うん\nno,ううん\nsorry,ごめんね\nwhy,えっ……\n' > "$work/wide/scripts/prod/ja/candidates.csv"
out="$("$bin" --assets "$work/wide" --lang en --lang ja 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "a wide reply exits $rc"
want="en: demo/scripts/prod/en/candidates.csv: line 5: the reply \"sorry\" reads \"Sorry again!\", 12 columns wide; its blob holds 7
ja: demo/scripts/prod/ja/candidates.csv: line 5: the reply \"sorry\" reads \"ごめんね\", 8 columns wide; its blob holds 7
ja: demo/scripts/prod/ja/candidates.csv: line 6: the reply \"why\" reads \"えっ……\", 8 columns wide; its blob holds 7"
[ "$out" = "$want" ] || fail "printed:
$out
want:
$want"
echo PASS
