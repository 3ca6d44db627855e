#!/bin/sh
# Fails when a source includes a layer above its own, or Qt outside shell/.
# Layers, lowest first: platform; formats (core, archive, images); actions;
# then shell, shell_win32 and cli, which do not include each other.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
status=0

# check FOLDER ALLOWED_PREFIXES_REGEX
check() {
    folder=$1
    allowed=$2
    for source in "$root/$folder"/*.cpp "$root/$folder"/*.h; do
        [ -e "$source" ] || continue
        grep -n '^#include "' "$source" | grep -v '"quelm_version.h"' |
            grep -Ev "^[0-9]+:#include \"($allowed)/" | while IFS= read -r line; do
                echo "${source#"$root"/}:$line: reaches a layer above $folder/"
            done | grep . && status=1
        if [ "$folder" != shell ] && grep -n '^#include <Q' "$source"; then
            echo "${source#"$root"/}: Qt outside shell/"
            status=1
        fi
    done
}

formats='platform|core|archive|images'
check platform 'platform'
for folder in core archive images; do check "$folder" "$formats"; done
check actions "$formats|actions"
check cli "$formats|actions|cli"
check shell "$formats|actions|shell"
check shell_win32 "$formats|actions|shell_win32"
[ "$status" -eq 0 ] && echo "every include stays in its layer or below"
exit "$status"
