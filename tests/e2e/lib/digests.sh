# State digests of the e2e replays (sourced by the tests).
#
# A run with `--digest 1` prints the digest of every update; only the updates
# on which it changed are kept, in a file beside the replay's events:
# NAME.digests, one line per change, "LANG tick T digest HEX". Two runs of the
# same input give the same lines, so the first line that differs is the first
# update at which the game went another way, wherever the next expected
# event is.
#
# YORIE_UPDATE_DIGESTS=1 writes this run's lines over the file's lines of
# LANG instead of comparing (scripts/update_digests.sh runs every replay so).

# The digest lines of a run's output on which the digest changed.
digest_changes() {
  awk '$1 == "tick" && $3 == "digest" { if ($4 != last) print; last = $4 }' "$1"
}

# check_digests LANG OUTPUT FILE: this run's changes against FILE's lines of
# LANG. Prints the first difference and returns 1 when they differ.
check_digests() {
  local lang="$1" out="$2" file="$3"
  if [ "${YORIE_UPDATE_DIGESTS:-0}" = 1 ]; then
    { [ -f "$file" ] && grep -v "^$lang " "$file"; digest_changes "$out" | sed "s/^/$lang /"; } |
      sort -s -k1,1 > "$file.new" && mv "$file.new" "$file"
    return 0
  fi
  [ -f "$file" ] || { echo "no digests in $(basename "$file"): run scripts/update_digests.sh"; return 1; }
  local first
  first="$(diff <(grep "^$lang " "$file" | cut -d' ' -f2-) <(digest_changes "$out") |
    awk '/^[<>]/ { print; if (++n == 2) exit }')"
  [ -z "$first" ] && return 0
  echo "$lang: the state went another way than $(basename "$file") says; first difference:"
  echo "$first" | sed 's/^</  expected/; s/^>/  this run/'
  return 1
}
