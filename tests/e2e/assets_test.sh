#!/usr/bin/env bash
# The generated asset tree parses as the game reads it (frame folders,
# counts.csv, cake configs and their actions, fixed paths, music table,
# effects) and stays under its size budget; a broken copy is reported.
set -uo pipefail
src="${YORIE_SOURCE_DIR:?}"
py=/usr/bin/python3
check="$src/tools/assetgen/check.py"
fail() { echo "FAIL: $*"; exit 1; }

out="$("$py" "$check" "$src/assets/demo")"; rc=$?
[ "$rc" = 0 ] || fail "the shipped tree has faults:
$out"

# A broken copy: each fault is named.
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
cp -r "$src/assets/demo" "$tmp/demo"
mv "$tmp/demo/images/ui/cursor/normal/normal_0003.png" "$tmp/demo/images/ui/cursor/normal/normal_x.png"
rm -r "$tmp/demo/images/cakes/title/eyes/shut-smile"
echo "0,5,2" > "$tmp/demo/images/characters/moko/smile/counts.csv"
rm "$tmp/demo/fx/swallow/swallow_7.ogg"
head -c $((41 * 1024 * 1024)) /dev/zero > "$tmp/demo/padding.bin"
out="$("$py" "$check" "$tmp/demo")"; rc=$?
[ "$rc" = 1 ] || fail "broken tree exits $rc"
for want in \
  "images/ui/cursor/normal/normal_x.png: frame number does not parse" \
  "images/cakes/title/eyes/shut-smile: no such frame folder" \
  "images/characters/moko/smile: counts 0,5 leave no blink frame in 5 files" \
  "fx/swallow/swallow_7.ogg: missing" \
  "over the 40 MB budget"; do
  grep -qF "$want" <<<"$out" || fail "broken tree did not report '$want':
$out"
done
echo PASS
