#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, then cross-builds the
# Windows programs and runs their tests under Wine. Non-zero on any failure.
set -euo pipefail
QUELM_ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$QUELM_ROOT/scripts/setup.sh"

quelm_install_missing "${QUELM_TEST_PACKAGES[@]}"
BUILD="$QUELM_ROOT/build-test"
quelm_build "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DQUELM_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"

# The Windows build, cross-compiled, packed and tested under Wine.
"$QUELM_ROOT/tests/windows/build_and_test.sh" "$QUELM_ROOT" "$BUILD/windows"
