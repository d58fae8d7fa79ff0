# The whole demo played by one device alone, from the language menu to the
# credits and back to the preface (sourced by keys_test.sh and pad_test.sh).

# whole_demo_events OUTPUT [KINDS]: the events of a run up to its second
# "scene preface" (the fresh start after the credits), without ticks: scene
# changes, focus moves, the day's choices and gift, the night's judged replies,
# scolds, death and retry; KINDS adds more (an extended regex's alternatives,
# as "|pad ").
whole_demo_events() {
  awk '$1 == "tick" && $3 == "scene" && $4 == "preface" && ++n == 2 { print; exit } { print }' "$1" |
    grep -E "^tick [0-9]+ (scene |focus |day select [a-z]|day pick |night (pick |reply [a-z_]+ |scold |death |gameover|retry)${2:-})" |
    grep -v ' night reply none' | cut -d' ' -f3-
}

# came_back OUTPUT: the tick on which the run reached the preface again.
came_back() { awk '$1 == "tick" && $3 == "scene" && $4 == "preface" && ++n == 2 { print $2; exit }' "$1"; }

# foreign_lines FILE VERBS: the input lines of FILE (comments and blank lines
# aside) whose verb is not one of VERBS (an extended regex's alternatives).
foreign_lines() { grep -vE '^[[:space:]]*(#|$)' "$1" | grep -vE "^[0-9]+ ($2)( |$)"; }
