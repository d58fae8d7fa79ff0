#!/usr/bin/env bash
# yorie-lint plays every path of a day and a night: small edits of the
# shipped English day 1 and night 1 that would make the game fault, spin, go
# round for ever, wait for something that can never happen or stage a line
# with the wrong characters must each be reported at the file and line where
# it happens.
set -uo pipefail
bin="${YORIE_BIN:?}/yorie-lint"
assets="${YORIE_SOURCE_DIR:?}/assets/demo"
fail() { echo "FAIL: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/shipped"
cp -r "$assets/data" "$assets/scripts" "$work/shipped/"
out="$("$bin" --assets "$work/shipped" --lang en 2>/dev/null)" || fail "the shipped English tree is not clean: $out"

# file | the line reported | what goes wrong | edits: "LINE=new text", one or more
cases='
day1.csv|2|a jump back into its own skit before any line waits|3=jump,back
day1.csv|194|the last skit jumps back to itself before any line|195=jump,back
day1.csv|195|every path jumps back to an earlier skit, whose lines wait|195=jump,4
day1.csv|18|a select whose only other label is for a hidden survivor|20=label,2,taki
day1.csv|18|a select left with nobody once both were chosen|28=  if,22,talked_to,taki
day1.csv|18|an else of another block sends a branch back to the select|25=  else,22
day1.csv|65|a pick naming an item the catalogue lacks|65=pick,moko,peanutz,taki,peanuts,chio,peanuts
day1.csv|65|a pick while every survivor is hidden|48=hide,moko,chio,taki
day1.csv|172|a judge reached from another skit, which has no labels|97=if,41,talked_to,rin|171=end,41
day1.csv|203|a day that runs off its end without a goto|203=test_ignore,193,193
day1.csv|50|time passes with the characters of the scene before still shown|49=hide
day1.csv|99|a survivor speaks while others stand in front of the room without her|97=show,chio,normal,taki,normal
night1.csv|4|a jump back into its own skit before any line waits|5=jump,back
night1.csv|24|the first skit jumps back to itself: no path reaches the end|24=jump,1
night1.csv|62|a skit that always replays itself|62=jump,back
night1.csv|43|a question that no reply passes|43=q,yes|why_you_eat|nothing,nop
'
n=0
while IFS= read -r row; do
  [ -n "$row" ] || continue
  IFS='|' read -r file line what edits <<<"$row"
  n=$((n + 1))
  tree="$work/case$n"
  cp -r "$work/shipped" "$tree"
  script="$tree/scripts/prod/en/$file"
  # Edits are separated by "|" before a line number.
  while [ -n "$edits" ]; do
    edit="${edits%%|[0-9]*}"
    if [ "$edit" = "$edits" ]; then edits=""; else edits="${edits#"$edit"|}"; fi
    at="${edit%%=*}" text="${edit#*=}"
    awk -v at="$at" -v text="$text" 'NR == at { print text; next } { print }' "$script" >"$script.new" &&
      mv "$script.new" "$script"
  done
  out="$("$bin" --assets "$tree" --lang en 2>/dev/null)"; rc=$?
  [ "$rc" = 1 ] || fail "$what: exits $rc"
  where="en: demo/scripts/prod/en/$file"
  grep -qE "^$where(:$line:|: line $line:) " <<<"$out" || fail "$what: nothing reported at $file line $line:
$out"
  rm -rf "$tree"
done <<<"$cases"
echo PASS
