#!/usr/bin/env bash
# Writes the state digests of every e2e replay anew (tests/e2e/*/NAME.digests)
# from runs of the current build: after a change to content or to what the
# game does, once the replays' events are right. Review the change with git
# diff: only the replays whose play changed should move.
#   scripts/update_digests.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cmake --build "$build" -j"$(nproc)" --target yorie-replay
cd "$build"
YORIE_UPDATE_DIGESTS=1 ctest --output-on-failure -j"$(nproc)" -R '^e2e_(day|night|demo|demoend|story_clicks|pad)_test$'
