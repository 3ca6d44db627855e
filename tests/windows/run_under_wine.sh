#!/usr/bin/env bash
# Runs the tests of the Windows build under Wine: the core and file-layer
# tests, and the command-line tests, which start quelm-cli.exe; those of
# folders named beyond ASCII once more under code page 1251; in a virtual
# display, the window's tests and quelm.exe itself with the demo archive,
# whose picture goes to BUILD_FOLDER/quelm-windows.png. Wine gets a prefix of
# its own in the build folder and runs as a user who is not root, since Wine
# run by root writes files that have the read-only attribute.
# Usage: run_under_wine.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
programs=(quelm_core_tests.exe quelm_cli_tests.exe quelm-cli.exe quelm_win32_tests.exe quelm.exe quelm-demo.exe)
for program in "${programs[@]}"; do
    [ -f "$build/$program" ] || { echo "no $program in $build" >&2; exit 1; }
done

stage="$build/wine"
bin="$build"
as_user=()
mkdir -p "$stage"
if [ "$(id -u)" -eq 0 ]; then
    user=quelmwine
    id "$user" >/dev/null 2>&1 || useradd --create-home --shell /usr/sbin/nologin "$user"
    as_user=(runuser -u "$user" --)
    chown "$user:" "$stage"
    if ! "${as_user[@]}" test -w "$stage" -a -r "$build/${programs[0]}"; then
        # The user cannot reach the build folder (one under /root, say): the
        # prefix and a copy of the programs go to a folder of their own.
        stage="$(mktemp -d)"
        bin="$stage"
        cp "${programs[@]/#/$build/}" "$bin/"
        chown -R "$user:" "$stage"
    fi
fi

wine_in_prefix() {
    "${as_user[@]}" env WINEPREFIX="$stage/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}
display_pid=""
stop_wine() {
    wine_in_prefix wineserver -k >/dev/null 2>&1 || true
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    [ "$bin" = "$build" ] || rm -rf "$stage"
}
trap stop_wine EXIT

wine_in_prefix mkdir -p "$stage/prefix"
wine_in_prefix wineserver -p >/dev/null 2>&1
# The first start sets the prefix up and starts Wine's own processes, which
# would hold the output of the tests open if it were theirs.
wine_in_prefix wine cmd /c exit </dev/null >/dev/null 2>&1

failed=0
run() {
    echo "== $*"
    wine_in_prefix "$@" --gtest_brief=1 </dev/null || failed=1
}
run wine "$bin/quelm_core_tests.exe"
run wine "$bin/quelm_cli_tests.exe"

# Wine takes its code page from the locale, and names files in Cyrillic only
# under a locale that the C library knows: one compiled into the stage.
locales="$stage/locales"
mkdir -p "$locales"
[ -d "$locales/ru_RU.UTF-8" ] || localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" >/dev/null 2>&1 || true
if [ -d "$locales/ru_RU.UTF-8" ]; then
    for program in quelm_core_tests.exe quelm_cli_tests.exe; do
        run LOCPATH="$locales" LC_ALL=ru_RU.UTF-8 wine "$bin/$program" --gtest_filter='*NonAscii*'
    done
else
    echo "skipped: the tests under code page 1251, for want of the ru_RU locale (Debian: apt-get install locales)"
fi

# The windows in a virtual display of their own, open to every local user
# (-ac), since Wine runs as another user; Xvfb keeps its screen in a file.
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
    number=90
    while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    screen="$(mktemp -d)"
    Xvfb ":$number" -ac -nolisten tcp -screen 0 1024x600x24 -fbdir "$screen" >/dev/null 2>&1 &
    display_pid=$!
    export DISPLAY=":$number"
    # A loaded machine may take a while to start it; without it no window can be made.
    if ! timeout 60 bash -c "until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done"; then
        echo "FAILED: the virtual display :$number did not start"
        exit 1
    fi
    # The tests before ran without a display, and a desktop that Wine started
    # for them then has none: the windows need a fresh session on this display.
    wine_in_prefix wineserver -k >/dev/null 2>&1 || true
    wine_in_prefix wineserver -w >/dev/null 2>&1 || true
    wine_in_prefix wineserver -p >/dev/null 2>&1
    run DISPLAY="$DISPLAY" wine "$bin/quelm_win32_tests.exe"
    echo "== quelm.exe in the virtual display"
    source "$here/window_on_display.sh"
    window_on_display "$bin" "$stage" "$screen/Xvfb_screen0" "$build/quelm-windows.png" || failed=1
else
    echo "skipped: the window's tests under Wine, for want of Xvfb and xdotool (Debian: apt-get install xvfb xdotool)"
fi
exit "$failed"
