#!/usr/bin/env bash
# Takes the README's picture, docs/quelm.png: the demo archive listed in the
# main window beside the picture window of its first entry, in a virtual
# display. Needs a build of quelm and quelm-demo (./run.sh makes build/) and
# the Debian packages xvfb, xauth, xdotool and imagemagick.
# Usage: scripts/screenshot.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

unset QT_QPA_PLATFORM  # the virtual display, not the offscreen platform of the tests
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"  # a first start: no window kept from the user's runs
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$build/graphics" "$root/docs"  # the program starts only beside its graphics folder
"$build/quelm-demo" "$work/Tanks.azp"

xvfb-run -a -s "-screen 0 1024x520x24" bash -c '
    set -euo pipefail
    program="$1" archive="$2" picture="$3"
    "$program" "$archive" & pid=$!
    trap "kill $pid 2>/dev/null" EXIT
    main=$(timeout 20 xdotool search --sync --onlyvisible --name "^Quelm$" | head -n 1)
    # The listing asks where to unpack next: no unpack for a picture.
    timeout 20 bash -c "until [ \$(xdotool search --onlyvisible --pid $pid | wc -l) -gt 1 ]; do sleep 0.1; done"
    xdotool key Escape
    sleep 0.5
    # Tab puts the focus from the filter box into the table, at its first
    # row: Enter opens it.
    xdotool windowfocus --sync "$main" key Tab Return
    preview=$(timeout 20 xdotool search --sync --onlyvisible --name "^hull_olive$" | head -n 1)
    sleep 0.5

    # The two windows and a margin around them.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    left=$X top=$Y right=$((X + WIDTH)) bottom=$((Y + HEIGHT))
    eval "$(xdotool getwindowgeometry --shell "$preview")"
    right=$((X + WIDTH > right ? X + WIDTH : right)) bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
    left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
    margin=8
    left=$((left - margin)) top=$((top - margin))
    size="$((right - left + margin))x$((bottom - top + margin))"
    import -window root -crop "$size+$left+$top" +repage -strip -colors 128 "$picture"
' _ "$build/quelm" "$work/Tanks.azp" "$root/docs/quelm.png"
echo "wrote $root/docs/quelm.png ($(wc -c <"$root/docs/quelm.png") bytes)"
