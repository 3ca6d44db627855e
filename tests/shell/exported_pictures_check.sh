#!/bin/sh
# The Windows window's pictures (shell_win32/pictures/) are the Qt window's
# drawings: a fresh export must equal them byte for byte. After a change of the
# drawings: quelm-export-pictures shell_win32/pictures
# Usage: exported_pictures_check.sh PATH_TO_QUELM_EXPORT_PICTURES SOURCE_FOLDER
set -eu
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The system's font libraries keep a few blocks to the end; not the program's leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" QT_QPA_PLATFORM=offscreen "$1" "$work"
status=0
for picture in toolbar.bmp about.bmp; do
    cmp -s "$work/$picture" "$2/shell_win32/pictures/$picture" ||
        { echo "shell_win32/pictures/$picture differs from the drawing: run quelm-export-pictures shell_win32/pictures"; status=1; }
done
exit "$status"
