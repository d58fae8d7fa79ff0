#!/usr/bin/env bash
# Proof that a change keeps behaviour: record the whole demo (tests/e2e/demo's
# play and save inputs) in four languages at 1920x1080 and 1280x720, before and
# after, and compare events, screenshots and the slot and settings files.
#
#   scripts/compare_demo.sh record DIR [BUILD]   # BUILD defaults to build/
#   scripts/compare_demo.sh diff BEFORE AFTER    # exit 0 when nothing differs
#
# At 1280x720 the inputs' positions are scaled by 2/3 (the game lays out its
# screens in proportion), except the title's commands, whose grid starts at
# x 330 there and 610 at 1920x1080. A screenshot is taken every 250 updates; slot files
# are compared without "SavedAt", the one field taken from the wall clock.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
demo="$here/tests/e2e/demo"
langs=(en ja zh-cn zh-tw)
monitors=(1920 1280)
ticks=13000
every=250

scale() { # input file, monitor width: positions scaled to that width
  awk -v w="$2" '
    function s(v) { return w == 1920 ? v : int(v * w / 1920 + (v < 0 ? -0.5 : 0.5)) }
    $2 == "wait" && $3 == "scene" { title = $4 == "title" }
    ($2 == "move" || $2 == "click") && title && w == 1280 && $3 >= 610 && $3 < 760 { $3 = 330 + s($3 - 610); $4 = s($4); print; next }
    $2 == "move" || $2 == "click" { $3 = s($3); $4 = s($4) } { print }' "$1"
}

record() {
  local out="$1" bin="${2:-$here/build}/yorie-replay"
  [ -x "$bin" ] || { echo "no runner at $bin (build first)" >&2; exit 2; }
  mkdir -p "$out"
  for lang in "${langs[@]}"; do
    for mon in "${monitors[@]}"; do
      for run in play save; do
        local dir="$out/$lang-$mon-$run" shots=()
        rm -rf "$dir"
        mkdir -p "$dir/work" "$dir/shots"
        cat "$demo/launch_$lang.txt" "$demo/$run.txt" | scale /dev/stdin "$mon" > "$dir/input.txt"
        if [ "$run" = play ]; then
          for ((t = every; t <= ticks; t += every)); do shots+=(--shot "$t:$dir/shots/$(printf %05d "$t").png"); done
        fi
        DEBUG=noprint "$bin" --workdir "$dir/work" --input "$dir/input.txt" --ticks "$ticks" --monitor "$mon" \
          --events --draw shots "${shots[@]}" > "$dir/run.out" 2>&1 || echo "$lang $mon $run: exit $?" >> "$dir/status"
        grep '^tick ' "$dir/run.out" > "$dir/events.txt" || true
        find "$dir/work" -name '*.json' | sort | while read -r f; do
          local rel="${f#"$dir/work/"}"
          mkdir -p "$dir/files/$(dirname "$rel")"
          sed -E 's/"SavedAt":"[^"]*"/"SavedAt":""/' "$f" > "$dir/files/$rel"
        done
        rm -rf "$dir/work"
      done
      echo "recorded $lang at ${mon} wide"
    done
  done
}

compare() {
  local a="$1" b="$2" bad=0
  for d in "$a"/*/; do
    local name
    name="$(basename "$d")"
    [ -d "$b/$name" ] || { echo "only in $a: $name"; bad=1; continue; }
    for f in status events.txt; do
      if ! diff -q "$a/$name/$f" "$b/$name/$f" > /dev/null 2>&1 && { [ -e "$a/$name/$f" ] || [ -e "$b/$name/$f" ]; }; then
        echo "$name/$f differs:"; diff "$a/$name/$f" "$b/$name/$f" | head -10; bad=1
      fi
    done
    diff -r -q "$a/$name/files" "$b/$name/files" || bad=1
    diff -r -q "$a/$name/shots" "$b/$name/shots" 2>/dev/null || bad=1
  done
  [ "$bad" = 0 ] && echo "no difference: events, screenshots, slot and settings files" || { echo "differences found"; exit 1; }
}

case "${1:-}" in
  record) shift; record "$@" ;;
  diff) shift; compare "$@" ;;
  *) sed -n '2,12p' "$0"; exit 2 ;;
esac
