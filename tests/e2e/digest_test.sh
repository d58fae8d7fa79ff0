#!/usr/bin/env bash
# State digests (--digest N): two runs of the same input give the same
# digests; a one-line change to day 1's script (the first item it takes away
# becomes another) moves the digest on exactly the update on which the
# events first show the change, not before and not later; --digest N prints
# every Nth update only.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
src="${YORIE_SOURCE_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Two trees on disk, read in debug mode: the shipped scripts and the changed.
for t in same changed; do
  mkdir -p "$work/$t"
  for e in "$src/assets/demo"/*; do
    if [ "$(basename "$e")" = scripts ]; then cp -r "$e" "$work/$t/"; else ln -s "$e" "$work/$t/"; fi
  done
done
day="$work/changed/scripts/prod/en/day1.csv"
line="$(grep -n '^item,remove,' "$day" | head -1)"
[ -n "$line" ] || fail "day 1 takes no item away"
n="${line%%:*}" item="${line##*,}"
other=napkin; [ "$item" = napkin ] && other=stamp
sed -i "${n}s/^item,remove,.*/item,remove,$other/" "$day"

run() {  # name, tree, digest interval
  local dir="$work/run-$1"
  mkdir -p "$dir"
  printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' > "$dir/settings.json"
  printf 'DEBUG=noprint\nASSETS=%s\n' "$work/$2" > "$dir/.env"
  "$bin" --workdir "$dir" --start day:1 --input "$src/tests/e2e/day/play.txt" --until-scene basic:chapter1 --ticks 4000 \
    --events --digest "$3" > "$work/$1.out" 2>&1 || { tail -20 "$work/$1.out"; fail "$1: the run ended with an error"; }
}
run a same 1
run b same 1
run c changed 1
run d same 7

digests() { grep -E '^tick [0-9]+ digest ' "$1"; }
events() { grep -E '^tick [0-9]+ ' "$1" | grep -v ' digest '; }
[ "$(digests "$work/a.out" | wc -l)" -gt 1000 ] || fail "too few digests: one per update expected"
diff <(digests "$work/a.out") <(digests "$work/b.out") > /dev/null || fail "two runs of the same input gave other digests"

first_tick() { diff <("$1" "$2") <("$1" "$3") | awk '/^[<>] tick/ { print $3; exit }'; }
at_event="$(first_tick events "$work/a.out" "$work/c.out")"
at_digest="$(first_tick digests "$work/a.out" "$work/c.out")"
[ -n "$at_event" ] || fail "the change to line $n made no other event"
[ "$at_digest" = "$at_event" ] || fail "the digest moved on update '$at_digest', the events on update $at_event"
grep -q "^tick $at_event day item $other absent" "$work/c.out" || fail "update $at_event is not where $other was taken"

# Every 7th update: the same digests as those of the runs above at those updates.
diff <(digests "$work/d.out") <(digests "$work/a.out" | awk '$2 % 7 == 0') > /dev/null || fail "--digest 7 printed other updates"
echo "PASS: line $n ($item -> $other) moved the digest on update $at_digest"
