#!/usr/bin/env bash
# Reads the prologue line by line with clicks, as a player does, and checks
# the events against story/clicks.events; a debug quick save (F5) then writes
# the scripter core's backlog as the slot's "main-N" keys, one per line run.
# The state digests are compared with story/clicks.digests (lib/digests.sh).
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-replay"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/digests.sh"

printf 'DEBUG=1\n' > "$work/.env"
printf '{\n  "Fullscreen": false,\n  "Lang": "en",\n  "FXVolume": 5,\n  "MusicVolume": 5,\n  "Resolution": "1920x1080",\n  "WindowedResolution": "1920x1080"\n}' > "$work/settings.json"
out="$("$bin" --workdir "$work" --start basic:prologue --input "$here/story/clicks.txt" --ticks 400 --events --digest 1 2>&1)" \
  || { echo "$out"; fail "the run ended with an error"; }
diff <(grep '^tick' <<<"$out" | grep -v '^tick [0-9]* digest ') "$here/story/clicks.events" \
  || fail "events differ from story/clicks.events"
check_digests en <(echo "$out") "$here/story/clicks.digests" || fail "story clicks"
want='"Backlog":["main-0"'
for i in $(seq 1 23); do want="$want,\"main-$i\""; done
want="$want]"
grep -qF "$want" "$work/SavesDir/en/1.json" || { cat "$work/SavesDir/en/1.json"; fail "the quick save's backlog is not main-0 .. main-23"; }
echo PASS
