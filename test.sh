#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display or sound
# device needed). YORIE_SANITIZE=1 builds and tests with ASan and UBSan.
set -euo pipefail
YORIE_ROOT="$(cd "$(dirname "$0")" && pwd)"
. "$YORIE_ROOT/scripts/deps.sh"
# shellcheck disable=SC2086
yorie_install $YORIE_PACKAGES $YORIE_TEST_PACKAGES
dir="$YORIE_ROOT/build"
# A warning fails the build here and on CI.
args=(-DYORIE_WERROR=ON)
if [ "${YORIE_SANITIZE:-0}" = 1 ]; then
  dir="$YORIE_ROOT/build-asan"
  # The benchmarks are no tests: the sanitizer build leaves them out.
  args+=(-DYORIE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYORIE_BENCH=OFF)
fi
yorie_build "$dir" "${args[@]}"
cd "$dir"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --output-on-failure -j"$(nproc)" "$@"
