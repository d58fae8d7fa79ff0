#!/usr/bin/env bash
# The front end end to end on the headless runner: language menu, preface,
# intro and title up to a new game in English and Japanese; a debug quick
# save loaded again from the title's continue page; settings changed on the
# title's settings page stored in settings.json; a window size chosen on a
# fresh install; a damaged slot refused with a message while the game goes on;
# the title's quit ending the run.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
inputs="${YORIE_SOURCE_DIR:?}/tests/e2e/frontend"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
expect() { grep -qF -- "$2" "$1" || { cat "$1"; fail "missing '$2'"; }; }

run() {  # dir, out, args...
  local dir="$1" out="$2"
  shift 2
  mkdir -p "$dir"
  (cd "$dir" && "$bin" --events "$@" > "$out" 2>&1)
}

# A new game in each language reaches the prologue.
for lang in en ja; do
  cat "$inputs/to_title_$lang.txt" "$inputs/newgame.txt" > "$work/$lang.txt"
  run "$work/$lang" "$work/$lang.out" --input "$work/$lang.txt" --ticks 1200 --until-scene basic
  status=$?
  [ $status = 0 ] || { cat "$work/$lang.out"; fail "$lang: exit status $status"; }
  out="$work/$lang.out"
  expect "$out" "tick 1 scene launch "
  expect "$out" "fx ui_submit"
  expect "$out" "scene preface "
  expect "$out" "music play preface.noise"
  expect "$out" "scene intro "
  expect "$out" "music play intro.intro"
  expect "$out" "fx survivor_voice"
  expect "$out" "scene title "
  expect "$out" "music play title.title"
  expect "$out" "scene changed: basic prologue"
  expect "$out" "tick 971 scene basic prologue"
  [ "$(sed -n 's/.*"Lang": "\(.*\)".*/\1/p' "$work/$lang/settings.json" 2>/dev/null)" = "" ] \
    || fail "$lang: the language reached settings.json without a settings change"
done

# Quit from the title, answered yes: the run ends on that update with status
# 0, the quit's log line the last word.
cat "$inputs/to_title_en.txt" "$inputs/quit.txt" > "$work/quit.txt"
run "$work/quit" "$work/quit.out" --input "$work/quit.txt" --ticks 1200
status=$?
[ $status = 0 ] || { cat "$work/quit.out"; fail "quit: exit status $status"; }
tail -n 1 "$work/quit.out" | grep -q " game exited by player$" || { cat "$work/quit.out"; fail "quit: not the last line"; }
tail -n 1 "$work/quit/main.log" | grep -q " game exited by player$" || { cat "$work/quit/main.log"; fail "quit: not the log's last line"; }

# Quick save in the prologue (debug F5 = slot 1), then a new run loads it
# from the title's continue page; with a save the intro is skipped.
cat "$inputs/to_title_en.txt" "$inputs/newgame.txt" > "$work/save.txt"
echo "1000 tap F5" >> "$work/save.txt"
DEBUG=noprint run "$work/slot" "$work/save.out" --input "$work/save.txt" --ticks 1010 \
  || { cat "$work/save.out"; fail "quick save run"; }
[ -f "$work/slot/SavesDir/en/1.json" ] || { cat "$work/save.out"; fail "no slot file after the quick save"; }
cat "$inputs/to_title_en.txt" "$inputs/continue.txt" > "$work/continue.txt"
run "$work/slot" "$work/continue.out" --input "$work/continue.txt" --ticks 300 --until-scene basic \
  || { cat "$work/continue.out"; fail "continue run"; }
expect "$work/continue.out" "tick 101 scene title "
expect "$work/continue.out" "loaded data from slot: 1"
expect "$work/continue.out" "tick 152 scene basic prologue"

# A damaged slot (here: no inventory) loaded from the title's continue page:
# the load is refused, the window says so, the title goes on, and the good
# slot below it loads.
mkdir -p "$work/damaged/SavesDir/en"
cp "$work/slot/SavesDir/en/1.json" "$work/damaged/SavesDir/en/2.json"
sed 's/"Inventory":\[[^]]*\]/"Inventory":[]/' "$work/slot/SavesDir/en/1.json" > "$work/damaged/SavesDir/en/1.json"
cat "$inputs/to_title_en.txt" "$inputs/damaged.txt" > "$work/damaged.txt"
run "$work/damaged" "$work/damaged.out" --input "$work/damaged.txt" --ticks 400 --until-scene basic \
  --shot 145:"$work/list.png" --shot 160:"$work/refused.png" || { cat "$work/damaged.out"; fail "damaged slot run"; }
expect "$work/damaged.out" "damaged save slot SavesDir/en/1.json: no inventory"
expect "$work/damaged.out" "failed to load slot 1: corrupt slot file SavesDir/en/1.json: no inventory"
expect "$work/damaged.out" "loaded data from slot: 2"
expect "$work/damaged.out" "tick 212 scene basic prologue"
[ "$(grep -cE '^tick [0-9]+ scene ' "$work/damaged.out")" = 5 ] || { cat "$work/damaged.out"; fail "a scene changed on the refused load"; }
# The message, in its colour, under the page buttons only once refused.
python3 - "$work/list.png" "$work/refused.png" <<'PY' || fail "no message for the refused load"
import struct, sys, zlib
def pixels(path, upto):  # 8-bit RGB or RGBA, not interlaced: what the runner writes
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = {2: 3, 6: 4}[color]
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(min(h, upto)):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= min(abs(p - b), abs(p - c)) else (b if abs(p - b) <= abs(p - c) else c)][f]
            line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return rows, bpp
def lit(path):
    rows, bpp = pixels(path, 880)
    return sum(1 for y in range(840, 880) for x in range(640, 1280) if tuple(rows[y][x * bpp:x * bpp + 3]) == (255, 150, 140))
before, after = lit(sys.argv[1]), lit(sys.argv[2])
sys.exit(0 if before == 0 and after > 100 else f"message pixels: {before} before, {after} after")
PY

# The settings page: music down, sound up; the file keeps its exact format
# and now carries the language chosen at launch.
cat "$inputs/to_title_en.txt" "$inputs/settings.txt" > "$work/settings.txt"
run "$work/slot" "$work/settings.out" --input "$work/settings.txt" --ticks 200 \
  || { cat "$work/settings.out"; fail "settings run"; }
printf '{\n  "Fullscreen": true,\n  "Lang": "en",\n  "FXVolume": 6,\n  "MusicVolume": 4,\n  "Resolution": "1920x1080",\n  "WindowedResolution": ""\n}' > "$work/want.json"
cmp -s "$work/want.json" "$work/slot/settings.json" || { cat "$work/slot/settings.json"; fail "settings.json"; }
# A fresh install (no save, no settings.json) chooses a window size: the
# switch to a window takes 1280x720 on a monitor 1920 wide, and the size
# arrow then steps it to 1920x1080.
cat "$inputs/to_title_en.txt" "$inputs/window.txt" > "$work/window.txt"
run "$work/fresh" "$work/window.out" --input "$work/window.txt" --ticks 1000 --monitor 1920 \
  || { cat "$work/window.out"; fail "window size run"; }
printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n  "Resolution": "1280x720",\n  "WindowedResolution": "1920x1080"\n}' > "$work/want.json"
cmp -s "$work/want.json" "$work/fresh/settings.json" || { cat "$work/fresh/settings.json"; fail "fresh install's settings.json"; }
echo PASS
