#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in this folder.
set -euo pipefail
YORIE_ROOT="$(cd "$(dirname "$0")" && pwd)"
. "$YORIE_ROOT/scripts/deps.sh"
# shellcheck disable=SC2086
yorie_install $YORIE_PACKAGES
yorie_build "$YORIE_ROOT/build" >/dev/null
exec "$YORIE_ROOT/build/yorie"
