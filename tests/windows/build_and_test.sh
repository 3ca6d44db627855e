#!/usr/bin/env bash
# The Windows build of quelm.exe, quelm-cli.exe and their tests: cross-compiled
# with MinGW-w64 (Release, warnings as errors), packed as a zip by cpack and
# run under Wine. Skips, saying why, where a tool is missing.
# Usage: build_and_test.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source_folder="$(cd "$1" && pwd)"
build="$2"
here="$source_folder/tests/windows"

skip() {
    echo "skipped: the Windows build and its tests: $*"
    exit 0
}
[ "$(uname -m)" = x86_64 ] || skip "Wine runs the 64-bit Windows programs on x86-64 machines only"
for tool in x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wine:"wine wine64" wineserver:wine; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || skip "${tool%%:*} not found (Debian: apt-get install ${tool#*:})"
done
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources (Debian: apt-get install googletest)"

started=$SECONDS
cmake -S "$source_folder" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_folder/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DQUELM_BUILD_SHELL=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
built=$SECONDS
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
"$here/check_package.sh" "$build" "$version"
"$here/run_under_wine.sh" "$build"
echo "The Windows build took $((built - started)) s, its package and its tests under Wine $((SECONDS - built)) s."
