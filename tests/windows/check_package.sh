#!/usr/bin/env bash
# Packs the Windows build with cpack and checks the zip file: it holds
# quelm-cli.exe alone, in a folder named after the version, and the program
# needs no DLL but those that come with Windows (no MinGW runtime beside it).
# Usage: check_package.sh BUILD_FOLDER VERSION
set -euo pipefail
build="$(cd "$1" && pwd)" version="$2"
name="quelm-$version-win64"
rm -f "$build/$name.zip"
(cd "$build" && cpack -G ZIP >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$build/$name.zip")

failed=0
files="$(cd "$work" && find . -type f | sort)"
[ "$files" = "./$name/quelm-cli.exe" ] || { echo "FAILED: the zip holds: $files"; failed=1; }
dlls="$(x86_64-w64-mingw32-objdump -p "$work/$name/quelm-cli.exe" | sed -n 's/^\s*DLL Name: //p' | sort)"
for dll in $dlls; do
    case "${dll,,}" in
        kernel32.dll | msvcrt.dll | advapi32.dll | user32.dll | shell32.dll) ;;
        *) echo "FAILED: quelm-cli.exe needs $dll, which Windows does not bring"; failed=1 ;;
    esac
done
[ "$failed" -eq 0 ] && echo "$name.zip: quelm-cli.exe, needing only $(echo $dlls)"
exit "$failed"
