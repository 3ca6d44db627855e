#!/usr/bin/env bash
# The built program, copied into fresh folders and started in a virtual
# display: without a graphics folder beside it (or with a file in its place)
# it shows one box that offers to create it and ends after Esc (Quit); with
# the folder it shows the
# main window and no message. Installed in a folder named bin, it makes its
# graphics folder in the user's data folder on the first start, and reports it
# once the user has removed it. Usage: graphics_folder_check.sh PATH_TO_QUELM
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM  # a real X display, not the offscreen platform of the other tests
export XDG_RUNTIME_DIR="$work/runtime"
# The system's font and bus libraries keep a few blocks to the end of a
# window program; they are not this program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# check LABEL PREPARE EXPECT [PROGRAM_FOLDER]: runs a copy of the program in
# PROGRAM_FOLDER under a fresh folder, after PREPARE ran there, in the virtual
# display and judges it. The user's data folder is the fresh folder's "data".
check() {
    local label="$1" prepare="$2" folder="$work/$1"
    mkdir -p "$folder/${4:-.}"
    cp "$program" "$folder/${4:-.}/quelm"
    (cd "$folder" && eval "$prepare")
    XDG_DATA_HOME="$folder/data" xvfb-run -a bash -c '
        program="$1" expect="$2"
        "$program" & pid=$!
        if [ "$expect" = box ]; then
            box=$(timeout 20 xdotool search --sync --onlyvisible --name "^Quelm Version 1\.0\.2$" | head -n 1) || exit 11
            xdotool search --onlyvisible --name "^Quelm$" >/dev/null && exit 12    # the main window must not show
            eval "$(xdotool getwindowgeometry --shell "$box")"                     # X Y WIDTH HEIGHT
            read -r screenWidth screenHeight < <(xdotool getdisplaygeometry)
            centreOff=$(( (2 * X + WIDTH - screenWidth) ** 2 + (2 * Y + HEIGHT - screenHeight) ** 2 ))
            [ "$centreOff" -le 16 ] || exit 15                                      # the box sits in the middle
            xdotool windowfocus --sync "$box" && xdotool key Escape      # Quit
            for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -0 "$pid" 2>/dev/null && exit 13                    # still running after Quit
            wait "$pid" || exit 14
        else
            timeout 20 xdotool search --sync --onlyvisible --name "^Quelm$" >/dev/null || exit 21
            sleep 0.5
            xdotool search --onlyvisible --name "^Quelm Version 1\.0\.2$" >/dev/null && exit 22   # no message
            kill "$pid"
        fi
        exit 0
    ' _ "$folder/${4:-.}/quelm" "$3"
    local status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAILED: $label (check $status)"
        return 1
    fi
    echo "passed: $label"
}

failed=0
check missing-folder ":" box || failed=1
check file-in-its-place "touch graphics" box || failed=1
check folder-present "mkdir graphics" window || failed=1
check installed-first-start ":" window bin || failed=1
[ -d "$work/installed-first-start/data/quelm/graphics" ] || { echo "FAILED: no graphics folder made"; failed=1; }
check installed-folder-removed "mkdir -p data/quelm" box bin || failed=1
exit "$failed"
