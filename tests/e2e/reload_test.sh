#!/usr/bin/env bash
# Live reload: the headless game with DEBUG=1 and ASSETS naming a copy of the
# asset tree (in its .env, as an author would set it) has day 1's script
# edited under it (reload/day.txt holds it at known updates):
#  - the current line's text rewritten: the day is built again at the same
#    line with the same survivors and items, and the dialogue box shows the
#    new text (its pixels are those of a fresh run on the edited tree);
#  - then its command word broken: "reload failed: <lint's line>" in the log
#    and on screen, no new scene, and the box keeps the text it had;
# night 1's line on screen is rewritten too (the exchange starts over, in
# place); and without DEBUG the same .env reads the built-in tree and
# watches nothing.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
src="${YORIE_SOURCE_DIR:?}"
here="$src/tests/e2e/reload"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; [ -n "${YORIE_SHOTS:-}" ] && mkdir -p "$YORIE_SHOTS" && cp "$work"/*.png "$YORIE_SHOTS/"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The tree: its scripts copied (they are edited), the rest linked.
mkdir -p "$work/tree"
for e in "$src/assets/demo"/*; do
  if [ "$(basename "$e")" = scripts ]; then cp -r "$e" "$work/tree/"; else ln -s "$e" "$work/tree/"; fi
done
day="$work/tree/scripts/prod/en/day1.csv"
settings() {  # dir
  mkdir -p "$1"
  printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 0,\n  "MusicVolume": 0,\n  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' > "$1/settings.json"
}
# Rewrites record N of a script (comments, blank rows left out, as the game
# counts its lines): "text" puts a new text in its last field, "word" a
# command word no script knows in its first.
edit() {  # file, N, text|word
  python3 - "$@" <<'PY'
import csv, io, sys
path, n, what = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lines = open(path, encoding="utf-8").read().split("\n")
i, rec = 0, -1
while i < len(lines):
    line, start = lines[i], i
    while line.count('"') % 2:  # a quoted field goes on
        i += 1
        line += "\n" + lines[i]
    i += 1
    if line.startswith("#") or not line.split(",")[0].strip():
        continue
    rec += 1
    if rec == n:
        fields = next(csv.reader([line]))
        if what == "text":
            fields[-1] = "Reload test: a brand-new line."
        else:
            fields[0] = fields[0].replace(fields[0].strip(), "mokko")
        out = io.StringIO()
        csv.writer(out, lineterminator="").writerow(fields)
        lines[start:i] = [out.getvalue()]
        break
else:
    sys.exit(f"no record {n} in {path}")
open(path, "w", encoding="utf-8").write("\n".join(lines))
PY
}
# Waits for the runner to hold at NAME, or fails when it ended.
wait_hold() {  # dir, name
  for _ in $(seq 1200); do
    [ -e "$1/$2.waiting" ] && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$work/run.out"; fail "the run ended before holding at $2"; }
    sleep 0.1
  done
  fail "the run never held at $2"
}
# Whether two shots show the same text in the dialogue box.
# Debian's python has Pillow (scripts/deps.sh).
same_box() {  # shot, shot
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p).convert("RGB").crop((150, 790, 1780, 900)) for p in sys.argv[1:3])
sys.exit(0 if a.tobytes() == b.tobytes() else 1)
PY
}

w="$work/run"
settings "$w"
printf 'DEBUG=1\nASSETS=%s\n' "$work/tree" > "$w/.env"
"$bin" --workdir "$w" --start day:1 --input "$here/day.txt" --ticks 300 --events \
  --shot "199:$work/before.png" --shot "259:$work/after.png" --shot "299:$work/broken.png" > "$work/run.out" 2>&1 &
pid=$!
wait_hold "$w" edit
line="$(awk '$3 == "day" && $4 == "line" { l = $5 } END { print l }' "$work/run.out")"
[ -n "$line" ] || { cat "$work/run.out"; fail "no day line before the edit"; }
edit "$day" "$line" text || fail "cannot edit line $line"
cp "$day" "$work/edited.csv"
touch "$w/edit"
wait_hold "$w" broken
edit "$day" "$line" word || fail "cannot break line $line"
touch "$w/broken"
wait "$pid"; rc=$?; pid=""
[ "$rc" = 0 ] || { cat "$work/run.out"; fail "the run ended with status $rc"; }
out="$work/run.out"
grep -q "assets read from $work/tree" "$out" || { cat "$out"; fail "the tree on disk was not mounted"; }

# The edit: reloaded on the next update, the same scene and line.
after="$(awk '$1 == "tick" && $2 == 200' "$out")"
grep -qx "tick 200 reload day 1" <<<"$after" || { cat "$out"; fail "no reload on update 200"; }
grep -qx "tick 200 scene day 1" <<<"$after" || { cat "$out"; fail "the day was not built again"; }
grep -qx "tick 200 day line $line moko" <<<"$after" || { cat "$out"; fail "the day did not come back at line $line"; }
grep -q "reloaded demo/scripts/prod/en/day1.csv$" "$out" || fail "the reload is not logged"
# Survivors and items as before the edit.
state() { awk -v a="$2" -v b="$3" '$1 == "tick" && $2 >= a && $2 <= b && $3 == "day" && ($4 == "survivor" || $4 == "item")' "$1" | cut -d' ' -f3- | sort; }
[ "$(state "$out" 0 1)" = "$(state "$out" 200 200)" ] || fail "the survivors or items changed with the reload"

# The broken edit: reported as lint would say it, nothing rebuilt.
want="reload failed: en: failed to load script(day 1): failed to find day script: unknown day command: mokko"
grep -q "$want$" "$out" || { cat "$out"; fail "missing '$want'"; }
grep -qx "tick 260 reload failed" "$out" || fail "no failed reload on update 260"
[ -n "$(awk '$1 == "tick" && $2 > 200 && $3 == "scene"' "$out")" ] && fail "a scene was built after the broken edit"

# What the box shows: the new text (as a fresh run on the edited tree shows
# it), and still after the broken edit.
same_box "$work/before.png" "$work/after.png" && fail "the dialogue box did not change with the edit"
same_box "$work/after.png" "$work/broken.png" || fail "the dialogue box changed with the broken edit"
cp "$work/edited.csv" "$day"
printf '10 click 960 900\n140 click 960 900\n' > "$work/fresh.txt"
f="$work/fresh"
settings "$f"
printf 'DEBUG=1\nASSETS=%s\n' "$work/tree" > "$f/.env"
"$bin" --workdir "$f" --start day:1 --input "$work/fresh.txt" --ticks 200 --shot "199:$work/fresh.png" > "$work/fresh.out" 2>&1 \
  || { cat "$work/fresh.out"; fail "the fresh run ended with an error"; }
same_box "$work/fresh.png" "$work/after.png" || fail "the reloaded box differs from a fresh run's on the edited tree"

# Night 1: the line on screen rewritten while its replies wait. The night
# goes on in place (no new scene) and starts the exchange over: the line
# floats in again, and a reply picked once it is shown is on time.
n="$work/night"
settings "$n"
printf 'DEBUG=noprint\nASSETS=%s\n' "$work/tree" > "$n/.env"
"$bin" --workdir "$n" --start night:1 --input "$here/night.txt" --ticks 4000 --events > "$work/night.out" 2>&1 &
pid=$!
wait_hold "$n" edit
key="$(awk '$3 == "night" && $4 == "shown" { k = $5 } END { print k }' "$work/night.out")"
[ "${key%%-*}" = main ] || { cat "$work/night.out"; fail "no line of night 1 shown before the edit"; }
edit "$work/tree/scripts/prod/en/night1.csv" "${key#main-}" text || fail "cannot edit night line $key"
touch "$n/edit"
wait "$pid"; rc=$?; pid=""
[ "$rc" = 0 ] || { cat "$work/night.out"; fail "the night run ended with status $rc"; }
at="$(awk '$3 == "reload" { print $2; exit }' "$work/night.out")"
[ -n "$at" ] && grep -qx "tick $at reload night 1" "$work/night.out" || { cat "$work/night.out"; fail "the night was not reloaded"; }
# Held in a variable: under pipefail, grep -q leaving early would fail the
# writer of a pipe with SIGPIPE.
later="$(awk -v t="$at" '$1 == "tick" && $2 >= t' "$work/night.out" | cut -d' ' -f3-)"
grep -q '^scene ' <<<"$later" && fail "the night was built again instead of going on in place"
grep -qx "night shown $key" <<<"$later" || fail "$key was not shown again"
grep -qx "night reply yes on-time" <<<"$later" || { cat "$work/night.out"; fail "the reply after the reload was not on time"; }

# Without DEBUG: the built-in tree, nothing watched.
settings "$work/plain"
printf 'ASSETS=%s\n' "$work/tree" > "$work/plain/.env"
"$bin" --workdir "$work/plain" --start day:1 --ticks 5 > "$work/plain.out" 2>&1 || fail "the plain run ended with an error"
grep -q "assets read from\|live reload" "$work/plain.out" && fail "without DEBUG the tree on disk was used"
echo PASS
