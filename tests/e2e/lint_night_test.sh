#!/usr/bin/env bash
# yorie-lint's night checks: each authoring error of a night script or the
# misc script is one line naming the language, file and line.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-lint"
fixtures="${YORIE_SOURCE_DIR:?}/tests/fixtures/lint"
fail() { echo "FAIL: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/good" "$work/night"
en="$work/night/scripts/prod/en"
cat > "$en/night1.csv" <<'EOF'
# line numbers count comments, blank lines and quoted line breaks
skit,1
cake,desk-up
q,yes|no|maybe|nope,yes|no
s,n,"Are you
awake?"

label,1,yes
s,n,Good.
label,1,why
allow,yes|no,yes
s,n,Hm.
jump,next
skit,2
jump,9
jump,origin
jump,back
jump,next
skit,x
jump,next
goto,demoend
EOF
cat > "$en/nightmisc.csv" <<'EOF'
misc,scold,wrong_answer
q,sorry,sorry
s,n,No.
jump,origin
test_ignore,1,1
misc,scold,silent
s,n,Well?
misc,scold,early
jump,origin
s,n,Late.
jump,3
EOF

out="$("$bin" --assets "$work/night" --lang en --lang ja 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "night errors exit $rc"
n="en: demo/scripts/prod/en/night1.csv"
m="en: demo/scripts/prod/en/nightmisc.csv"
want="$n: line 4: q names the reply \"maybe\", which the candidates catalogue lacks
$n: line 4: q names the reply \"nope\", which the candidates catalogue lacks
$n: line 10: label \"1,why\": no q of skit 1 offers the reply \"why\"
$n: line 15: jump to skit \"9\", which no skit line opens
$n: line 16: jump to \"origin\" outside a scold scene
$n: line 18: jump \"next\" from skit 2 leads to skit 3, which no skit line opens
$n: line 20: jump \"next\" from skit \"x\", which is not a number
$m: line 6: scold scene \"silent\" does not end with a jump to \"origin\"
$m: line 8: scold scene \"early\" does not end with a jump to \"origin\"
$m: line 11: jump to skit \"3\", which night1.csv has no skit line for
$n: line 11: a reply here can earn the scold \"noisy\", but nightmisc.csv has no scold scene for it"
[ "$out" = "$want" ] || fail "night errors printed:
$out
want:
$want"

# A scene's jump to "origin" may follow a test_ignore line; the shipped tree is clean.
"$bin" >/dev/null 2>&1 || fail "the shipped tree is not clean: $("$bin" 2>/dev/null)"
echo PASS
