#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each in turn.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   SECONDS a target (default 60);
#                                           targets default to all of them
# Installs clang when missing (apt-get, as root). Builds into build-fuzz/.
# Each target's corpus grows in build-fuzz/corpus/<target> (seeded from
# fuzz/corpus/<target> and the shipped asset files of its kind); a finding is
# written to build-fuzz/findings/<target>/ and ends the run with status 1.
# Last line of each run (inputs, coverage, speed) goes to build-fuzz/summary.txt.
set -euo pipefail
YORIE_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
. "$YORIE_ROOT/scripts/deps.sh"
seconds="${1:-60}"
shift || true
all=(script settings slot items cake uitext staffs)
[ "$#" -gt 0 ] && targets=("$@") || targets=("${all[@]}")

# shellcheck disable=SC2086
yorie_install $YORIE_PACKAGES $YORIE_FUZZ_PACKAGES
dir="$YORIE_ROOT/build-fuzz"
cmake -S "$YORIE_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYORIE_FUZZ=ON \
  -DYORIE_TESTS=OFF -DYORIE_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 >/dev/null
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

assets="$YORIE_ROOT/assets/demo"
# seed TARGET PREFIX FILE...: copies files into the corpus, each behind the
# selector byte PREFIX (octal escape or empty).
seed() {
  local t="$1" prefix="$2"; shift 2
  local f
  for f in "$@"; do
    [ -f "$f" ] || continue
    { printf "$prefix"; cat "$f"; } >"$dir/corpus/$t/seed-$(printf '%s' "$prefix$f" | md5sum | cut -c1-12)"
  done
}

summary="$dir/summary.txt"
: >"$summary"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t" "$dir/logs"
  [ -d "$YORIE_ROOT/fuzz/corpus/$t" ] && cp -n "$YORIE_ROOT/fuzz/corpus/$t"/* "$dir/corpus/$t/" 2>/dev/null || true
  case "$t" in
    settings) ;;  # committed seeds only
    slot)
      seed slot '\000' "$assets"/data/initial.json "$YORIE_ROOT"/fuzz/corpus/slot-files/*
      seed slot '\001' "$assets"/data/initial.json "$YORIE_ROOT"/fuzz/corpus/slot-files/* ;;
    items) seed items '' "$assets"/scripts/prod/*/items.json ;;
    cake) seed cake '' "$assets"/images/cakes/*/config.json ;;
    uitext) seed uitext '' "$assets"/scripts/prod/*/ui.csv ;;
    staffs) seed staffs '' "$assets"/scripts/prod/*/staffs.csv ;;
  esac
  dict=()
  [ -f "$YORIE_ROOT/fuzz/$t.dict" ] && dict=(-dict="$YORIE_ROOT/fuzz/$t.dict")
  echo "== $t: ${seconds}s"
  rc=0
  "$dir/fuzz/${t}_fuzz" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" >"$dir/logs/$t.log" 2>&1 || rc=$?
  last="$(grep -E '^#[0-9]+' "$dir/logs/$t.log" | tail -1 || true)"
  echo "$t: $last" | tee -a "$summary"
  if [ "$rc" != 0 ]; then
    echo "$t: FINDING (exit $rc), see $dir/logs/$t.log and $dir/findings/$t/" | tee -a "$summary"
    status=1
  fi
done
exit "$status"
