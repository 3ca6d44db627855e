#!/bin/sh
# Fails when a source includes a folder that its row of the README's Layout
# table does not name, when Qt appears outside the window's folders, or when
# a folder of sources has no row here.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
status=0

# FOLDER: the folders its sources may include, its own among them. The
# archive and the images stand side by side; the checks see both; the window
# and the command line do not include each other.
layers='
platform: platform
core: platform core
archive: platform core archive
images: platform core images
checks: platform core archive images checks
actions: platform core archive images checks actions
cli: platform core archive images checks actions cli
shell: platform core archive images checks actions shell
'
# Folders of sources that are no layer: they may include any layer.
others='bench demo fuzz tests'
# Qt is allowed in the window, its tests and its benchmark.
qtFolders='shell tests bench'

report() {
    echo "$1"
    status=1
}

# The sources of FOLDER, at any depth.
sources() { find "$root/$1" -name '*.cpp' -o -name '*.h' | sort; }

check_layer() {
    folder=$1
    shift
    for source in $(sources "$folder"); do
        grep -n '^#include "' "$source" | grep -v '"quelm_version.h"' >"$tmp" || continue
        while IFS= read -r line; do
            included=$(echo "$line" | sed 's/^[0-9]*:#include "\([^/"]*\).*/\1/')
            case " $* " in
            *" $included "*) ;;
            *) report "${source#"$root"/}:$line: $folder/ may not include $included/" ;;
            esac
        done <"$tmp"
    done
}

check_qt() {
    folder=$1
    case " $qtFolders " in *" $folder "*) return ;; esac
    for source in $(sources "$folder"); do
        if grep -n '^#include <Q' "$source" >"$tmp"; then
            report "${source#"$root"/}: Qt outside the window: $(head -n 1 "$tmp")"
        fi
    done
}

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
while IFS=: read -r folder allowed; do
    [ -n "$folder" ] || continue
    # shellcheck disable=SC2086  # the allowed folders are words
    check_layer "$folder" $allowed
done <<EOF_LAYERS
$layers
EOF_LAYERS
named="$(echo "$layers" | cut -d: -f1 | tr '\n' ' ') $others"
for folder in $named; do check_qt "$folder"; done
for dir in "$root"/*/; do
    folder=$(basename "$dir")
    case "$folder" in build*) continue ;; esac
    [ -n "$(sources "$folder" | head -n 1)" ] || continue
    case " $named " in *" $folder "*) ;; *) report "$folder/ holds sources but has no row in the layer table" ;; esac
done
[ "$status" -eq 0 ] && echo "every include stays within its folder's row, and Qt within the window's folders"
exit "$status"
