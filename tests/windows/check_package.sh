#!/usr/bin/env bash
# Packs the Windows build with cpack and checks the zip file: it holds
# quelm.exe and quelm-cli.exe alone, in a folder named after the version, and
# the programs need no DLL but those that come with Windows (no MinGW runtime
# beside them).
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
[ "$files" = "$(printf './%s\n' "$name/quelm-cli.exe" "$name/quelm.exe")" ] ||
    { echo "FAILED: the zip holds: $files"; failed=1; }
needed=""
for program in quelm-cli.exe quelm.exe; do
    dlls="$(x86_64-w64-mingw32-objdump -p "$work/$name/$program" | sed -n 's/^\s*DLL Name: //p' | sort)"
    for dll in $dlls; do
        case "${dll,,}" in
            kernel32.dll | msvcrt.dll | advapi32.dll | user32.dll | shell32.dll | gdi32.dll | comctl32.dll | \
                comdlg32.dll) ;;
            *) echo "FAILED: $program needs $dll, which Windows does not bring"; failed=1 ;;
        esac
    done
    needed="$needed $program: $(echo $dlls);"
done
[ "$failed" -eq 0 ] && echo "$name.zip:$needed nothing else"
exit "$failed"
