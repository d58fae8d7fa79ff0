#!/usr/bin/env bash
# Every music track loops without a click: decoded as the game decodes it
# (mpg123, gapless), the step across the loop seam is no larger than the
# largest step nearby, and the loop start continues the loop end. Loop
# points moved off the phrase boundary are caught.
set -uo pipefail
src="${YORIE_SOURCE_DIR:?}"
py=/usr/bin/python3
loopcheck="$src/tools/assetgen/loopcheck.py"
fail() { echo "FAIL: $*"; exit 1; }
command -v mpg123 >/dev/null || fail "mpg123 missing (scripts/deps.sh installs it)"
"$py" -c "import numpy" 2>/dev/null || fail "python3-numpy missing (scripts/deps.sh installs it)"

out="$("$py" "$loopcheck" "$src/assets/demo")"; rc=$?
[ "$rc" = 0 ] || fail "a track clicks at its loop:
$out"
[ "$(grep -c ' ok$' <<<"$out")" = 10 ] || fail "want ten checked tracks:
$out"

# The same tracks with their loop end 13 ms early must fail.
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data"
ln -s "$src/assets/demo/musics" "$tmp/musics"
sed 's/,4\.000,68\.000$/,4.000,67.987/' "$src/assets/demo/data/musics.csv" > "$tmp/data/musics.csv"
out="$("$py" "$loopcheck" "$tmp")"; rc=$?
[ "$rc" = 1 ] || fail "shifted loop points pass:
$out"
grep -q '^FAIL preface.noise' <<<"$out" || fail "shifted preface loop not reported:
$out"
echo PASS
