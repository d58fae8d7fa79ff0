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
want='en: demo/scripts/prod/en/basic/chapter1.csv: csv line 1, column 8: quoted field never closed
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

"$bin" --bogus >/dev/null 2>&1; [ $? = 2 ] || fail "unknown argument should exit 2"
"$bin" --lang >/dev/null 2>&1; [ $? = 2 ] || fail "--lang without value should exit 2"
"$bin" --lang fr >/dev/null 2>&1; [ $? = 2 ] || fail "unknown language should exit 2"
"$bin" --assets "$fixtures/nope" >/dev/null 2>&1; [ $? = 2 ] || fail "missing assets folder should exit 2"
echo PASS
