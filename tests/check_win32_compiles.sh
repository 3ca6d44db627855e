#!/bin/sh
# Compiles the Windows side of the file layer and every other source outside
# the Qt program with the MinGW-w64 cross compiler, warnings as errors, without
# linking: a check that the Windows build compiles, runnable on Linux.
# Skips (and succeeds) when the cross compiler is not installed
# (Debian: apt-get install g++-mingw-w64-x86-64-win32). CXX_WIN32 names another one.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
compiler=${CXX_WIN32:-x86_64-w64-mingw32-g++}
if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "skipped: $compiler not found"
    exit 0
fi
generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT
printf '#pragma once\n#define QUELM_VERSION "0"\ninline constexpr const char* kApplicationTitle = "Quelm";\n' \
    >"$generated/quelm_version.h"
status=0
for source in "$root"/platform/*_win32.cpp "$root"/platform/*_common.cpp \
              "$root"/core/*.cpp "$root"/archive/*.cpp "$root"/images/*.cpp \
              "$root"/actions/*.cpp "$root"/cli/*.cpp; do
    [ -e "$source" ] || continue
    if ! "$compiler" -std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror \
            -fsyntax-only -I"$root" -I"$generated" "$source"; then
        echo "does not compile for Windows: ${source#"$root"/}"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "the Windows sources compile"
exit "$status"
