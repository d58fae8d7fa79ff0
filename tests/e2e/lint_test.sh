#!/usr/bin/env bash
# yorie-lint loads an asset tree as the game does: clean on a good tree, the
# exact wrapped chains on a broken one and on go-tos that lead nowhere, exit
# 2 on bad arguments.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-lint"
fixtures="${YORIE_SOURCE_DIR:?}/tests/fixtures/lint"
fail() { echo "FAIL: $*"; exit 1; }

out="$("$bin" --assets "$fixtures/good" 2>/dev/null)"; rc=$?
[ "$rc" = 0 ] || fail "good tree exits $rc: $out"
[ -z "$out" ] || fail "good tree printed: $out"
"$bin" --assets "$fixtures/good" --lang en --lang zh-tw >/dev/null 2>&1 || fail "good tree, two languages"

out="$("$bin" --assets "$fixtures/broken" --lang en 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "broken tree exits $rc"
want='en: failed to load UI text: open demo/scripts/prod/en/ui.csv: file does not exist
en: failed to read initial resource data: open demo/data/initial.json: file does not exist
en: demo/scripts/prod/en/basic/chapter1.csv: csv line 1, column 8: quoted field never closed
en: failed to load script(basic prologue): failed to find basic script: unknown basic command: skt
en: demo/scripts/prod/en/day01.csv: not a day script name (day<N>.csv)
en: failed to load script(day 1): failed to load day script: bg option is required: [bg room fade]
en: failed to load script(night 1): failed to find night script: unknown night command: fx
en: failed to load misc script: failed to load night script: invalid S row: [s angry Quiet,\nplease x]'
[ "$out" = "$want" ] || fail "broken tree printed:
$out
want:
$want"

# A language without a script folder fails too.
out="$("$bin" --assets "$fixtures/broken" --lang ja 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "missing language exits $rc"
grep -qx 'ja: open demo/scripts/prod/ja: file does not exist' <<<"$out" || fail "missing language printed: $out"

# Every go-to's scene must exist and find its files in the language.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/good" "$work/reach"
rm "$work/reach/scripts/prod/ja/staffs.csv"
printf 'goto,nowhere\ngoto,basic,chapter9\n' >> "$work/reach/scripts/prod/en/basic/chapter1.csv"
out="$("$bin" --assets "$work/reach" --lang ja --lang en 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "unreachable scenes exit $rc"
want='ja: failed to find resources of scene(demoend): failed to open staffs.csv: open demo/scripts/prod/ja/staffs.csv: file does not exist
en: failed to find resources of scene(basic chapter9): script not found: demo/scripts/prod/en/basic/chapter9.csv
en: no such scene: nowhere '
[ "$out" = "$want" ] || fail "unreachable scenes printed:
$out
want:
$want"

# Day scripts that load but would fault or go astray in play.
cp -r "$fixtures/good" "$work/day"
cat > "$work/day/scripts/prod/en/day1.csv" <<'CSV'
skit,1
moko,Hi.
select
label,1,moko
  moko,Me?
  jump,next
label,1,mokko
  m,Nobody.
  jump,2b
label,7,moko
skit,2
if,2,talked_to,moko
  rin,You talked.
else,2
  rin,You did not.
end,4
if,4,talked_to,chio
  rin,Chio.
pick,moko,cup
label,2,moko,cup
label,2,moko,cupp
judge
label,2,moko
jump,next
skit,x
m,x
label,x,nop
jump,next
goto,basic,chapter1
CSV
out="$("$bin" --assets "$work/day" --lang en 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "day logic exits $rc"
f='en: demo/scripts/prod/en/day1.csv'
want="$f:7: label for survivor mokko, which does not exist
$f:9: jump to skit 2b, which does not exist
$f:10: label of skit 7, which does not exist
$f:12: if 2 has no end line after it
$f:17: if 4 has no end line after it
$f:19: pick in skit 2 has no label for chio with cup and no (other, other) label: such a gift faults with \"no possible label found\"
$f:19: pick in skit 2 has no label for rin with cup and no (other, other) label: such a gift faults with \"no possible label found\"
$f:21: label for item cupp, which does not exist
$f:22: judge in skit 2 has no \"nop\" label and nobody is sure to qualify
$f:24: jump to skit 3, which does not exist
$f:27: label \"nop\" of skit x, which has no judge
$f:28: jump \"next\" from skit x, which is not a number
$f:16: the game faults here: endless loop with no waiting line: demo/scripts/prod/en/day1.csv line 16"
[ "$out" = "$want" ] || fail "day logic printed:
$out
want:
$want"
# A survivor who starts at 50 appeal (and no item lowers it) is sure to
# qualify: a judge with her label needs no "nop".
printf '{"Survivors":[{"ID":"moko","IsPresent":true,"Appeal":50,"Health":3}]}' > "$work/day/data/initial.json"
out="$("$bin" --assets "$work/day" --lang en 2>/dev/null)"
grep -q ':22: judge in skit' <<<"$out" && fail "judge with a sure survivor reported: $out"
grep -q ':27: label' <<<"$out" || fail "the other day problems went missing: $out"

"$bin" --bogus >/dev/null 2>&1; [ $? = 2 ] || fail "unknown argument should exit 2"
"$bin" --lang >/dev/null 2>&1; [ $? = 2 ] || fail "--lang without value should exit 2"
"$bin" --lang fr >/dev/null 2>&1; [ $? = 2 ] || fail "unknown language should exit 2"
"$bin" --assets "$fixtures/nope" >/dev/null 2>&1; [ $? = 2 ] || fail "missing assets folder should exit 2"

# The UI texts, the new-game file and the story scripts' last lines; a tree
# with link loops is reported, never an abort.
cp -r "$fixtures/good" "$work/more"
ln -s loop.csv "$work/more/scripts/prod/en/basic/loop.csv"
printf 'title,"start,New\n' > "$work/more/scripts/prod/en/ui.csv"
printf 'm,The end?\n' >> "$work/more/scripts/prod/zh-cn/basic/chapter1.csv"
sed -i 's/"cup"/"mug"/; s/"prologue"}/"nowhere"}/' "$work/more/data/initial.json"
rm -r "$work/more/scripts/prod/zh-tw"
ln -s zh-tw "$work/more/scripts/prod/zh-tw"
out="$("$bin" --assets "$work/more" --lang en --lang zh-cn --lang zh-tw 2>/dev/null)"; rc=$?
[ "$rc" = 1 ] || fail "tree with link loops exits $rc"
want='en: failed to load UI text: demo/scripts/prod/en/ui.csv: csv line 1, column 7: quoted field never closed
en: demo/data/initial.json: Inventory: no such item: mug
en: demo/data/initial.json: Progress: failed to find resources of scene(basic nowhere): script not found: demo/scripts/prod/en/basic/nowhere.csv
en: open demo/scripts/prod/en/basic/loop.csv: Too many levels of symbolic links
zh-cn: demo/data/initial.json: Inventory: no such item: mug
zh-cn: demo/data/initial.json: Progress: failed to find resources of scene(basic nowhere): script not found: demo/scripts/prod/zh-cn/basic/nowhere.csv
zh-cn: demo/scripts/prod/zh-cn/basic/chapter1.csv: the script does not end in a goto'
[ "$(grep -v '^zh-tw' <<<"$out")" = "$want" ] || fail "more checks printed:
$out
want:
$want"
grep -qx 'zh-tw: open demo/scripts/prod/zh-tw: Too many levels of symbolic links' <<<"$out" ||
  fail "language folder in a link loop printed: $out"
echo PASS
