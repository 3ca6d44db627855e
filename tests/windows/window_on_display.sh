# The real-display check of quelm.exe, sourced by run_under_wine.sh, which
# provides wine_in_prefix and the virtual display. quelm.exe starts beside its
# graphics folder with the demo archive, which it lists; its unpack question
# is cancelled, Enter opens the first entry's picture window, and the two
# windows are pictured; F1 must then open the about window, and Ctrl+Q end
# the program. Then, without its
# graphics folder, it must show one box and end.
# window_on_display PROGRAM_FOLDER WORK_FOLDER SCREEN_FILE PICTURE: the work
# folder is one that Wine's user may write.
window_on_display() {
    local bin="$1" app="$2/display-check" screen="$3" picture="$4"
    rm -rf "$app"
    wine_in_prefix mkdir -p "$app/graphics"
    wine_in_prefix cp "$bin/quelm.exe" "$app/"
    wine_in_prefix wine "$bin/quelm-demo.exe" "$app/Tanks.azp" </dev/null >/dev/null
    # No window manager runs in the virtual display: Wine draws the windows'
    # frames and title bars itself, as Windows would.
    wine_in_prefix wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    # A first start: nothing kept from an earlier run.
    wine_in_prefix wine reg delete 'HKCU\Software\Quelm' /f </dev/null >/dev/null 2>&1 || true
    wine_in_prefix DISPLAY="$DISPLAY" wine "$app/quelm.exe" "$app/Tanks.azp" </dev/null >/dev/null 2>&1 &
    local program=$! main preview about
    main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quelm$' | head -n 1) || {
        echo "FAILED: no window titled Quelm"; return 1; }
    # The listing asks where to unpack next: no unpack for a picture.
    local question
    question=$(timeout 30 xdotool search --sync --onlyvisible --name '^Unpack Tanks.azp into' | head -n 1) || {
        echo "FAILED: no unpack question"; return 1; }
    xdotool windowfocus --sync "$question" key Escape
    sleep 1
    xdotool windowfocus --sync "$main" key Return
    preview=$(timeout 30 xdotool search --sync --onlyvisible --name '^hull_olive$' | head -n 1) || {
        echo "FAILED: Enter opened no picture window"; return 1; }
    sleep 1
    local left top right bottom X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$main")"
    left=$X top=$Y right=$((X + WIDTH)) bottom=$((Y + HEIGHT))
    eval "$(xdotool getwindowgeometry --shell "$preview")"
    right=$((X + WIDTH > right ? X + WIDTH : right)) bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
    left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
    local margin=8
    top=$((top - margin)) left=$((left - margin)) right=$((right + margin)) bottom=$((bottom + margin))
    xdotool mousemove 1023 599  # the pointer out of the picture
    python3 "$here/framebuffer_to_png.py" "$screen" "$left" "$top" $((right - left)) $((bottom - top)) "$picture"
    xdotool windowfocus --sync "$main" key F1
    about=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quelm V2.0.1$' | head -n 1) || {
        echo "FAILED: F1 opened no about window"; return 1; }
    xdotool windowfocus --sync "$about" key alt+F4
    sleep 1
    xdotool windowfocus --sync "$main" key ctrl+q
    timeout 30 tail --pid="$program" -f /dev/null || { echo "FAILED: Ctrl+Q did not end quelm.exe"; return 1; }
    echo "quelm.exe listed the demo archive, opened a picture window and its about window, and ended on Ctrl+Q;" \
         "picture: $picture"
    missing_graphics_folder "$bin" "$app"
}

# Without a graphics folder beside it, quelm.exe shows one box, titled with
# the program's name, that offers to create it, and ends once it is answered
# with Esc (Quit), without a main window.
missing_graphics_folder() {
    local bin="$1" app="$2/without-graphics"
    wine_in_prefix mkdir -p "$app"
    wine_in_prefix cp "$bin/quelm.exe" "$app/"
    wine_in_prefix DISPLAY="$DISPLAY" wine "$app/quelm.exe" </dev/null >/dev/null 2>&1 &
    local program=$! box
    box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quelm Version ' | head -n 1) || {
        echo "FAILED: no box for the missing graphics folder"; return 1; }
    if xdotool search --onlyvisible --name '^Quelm$' >/dev/null 2>&1; then
        echo "FAILED: the main window shows beside the box"; return 1
    fi
    xdotool windowfocus --sync "$box" key Escape
    timeout 30 tail --pid="$program" -f /dev/null || { echo "FAILED: quelm.exe goes on after the box"; return 1; }
    echo "quelm.exe without its graphics folder showed one box and ended after it"
}
