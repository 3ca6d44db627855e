# Shared set-up for run.sh and test.sh: installs the Debian packages that are
# missing and builds. Sourced, not run.

QUELM_PACKAGES=(cmake g++ make libgtest-dev libgmock-dev libstb-dev qt6-base-dev libgl-dev xvfb xauth)
# The tests also cross-build the Windows programs and run their tests under
# Wine (with a compiled Russian locale for code page 1251), drive the built
# program in a virtual display, build and check the Debian package, repack
# pictures saved by Pillow and netpbm, read their alpha with GraphicsMagick, and
# unpack onto an exFAT image mounted through FUSE.
QUELM_TEST_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 locales xdotool
                     dpkg-dev librsvg2-bin desktop-file-utils libxml2-utils shared-mime-info groff-base
                     python3-pil netpbm graphicsmagick exfatprogs exfat-fuse)

# quelm_install_missing [EXTRA_PACKAGE...]
quelm_install_missing() {
    local missing=()
    local package
    for package in "${QUELM_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quelm_build BUILD_DIR CMAKE_ARGS...
quelm_build() {
    local dir="$1"
    shift
    cmake -S "$QUELM_ROOT" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}
