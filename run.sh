#!/usr/bin/env bash
# Installs what is missing, builds a Release into build/ and starts Quelm.
set -euo pipefail
QUELM_ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$QUELM_ROOT/scripts/setup.sh"

quelm_install_missing
quelm_build "$QUELM_ROOT/build" -DCMAKE_BUILD_TYPE=Release -DQUELM_BUILD_TESTS=OFF
mkdir -p "$QUELM_ROOT/build/graphics"
[ -e "$QUELM_ROOT/build/graphics/Tanks.azp" ] || "$QUELM_ROOT/build/quelm-demo" "$QUELM_ROOT/build/graphics/Tanks.azp"


if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: use build/quelm-cli (list, unpack, repack), or start the window with: xvfb-run ./run.sh" >&2
    exit 1
fi
exec "$QUELM_ROOT/build/quelm" "$@"
