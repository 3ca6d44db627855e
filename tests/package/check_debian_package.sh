#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own (a package is
# never made from the sanitizer build of the tests), then checks what it
# declares and what it puts where: the control fields, the exact file list,
# the desktop entry, the MIME type, the icons, the manual pages and the
# command-line program. The build folder is kept, so that later runs only
# rebuild what changed. Exits 77 (skipped) when a tool is missing.
# Usage: check_debian_package.sh SOURCE_FOLDER BUILD_FOLDER VERSION
set -u
source_folder="$1" build="$2" version="$3"

for tool in cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev desktop-file-validate:desktop-file-utils \
            xmllint:libxml2-utils update-mime-database:shared-mime-info groff:groff-base \
            rsvg-convert:librsvg2-bin; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "skipped: ${tool%%:*} not found (Debian: apt-get install ${tool#*:})"
        exit 77
    fi
done

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# The package.
cmake -S "$source_folder" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUELM_BUILD_TESTS=OFF \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
package="$build/quelm_${version}_$(dpkg --print-architecture).deb"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
[ -f "$package" ] || { echo "FAILED: no package ${package##*/}"; ls "$build"/*.deb; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Control fields.
field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = quelm ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "Quelm developers <maintainers@quelm.invalid>" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description"
depends="$(field Depends)"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done
[[ "$depends" != *asan* && "$depends" != *ubsan* ]] || fail "built with sanitizers: $depends"

# The files, exactly.
root="$work/root"
dpkg-deb --extract "$package" "$root" || exit 1
expected="./usr/bin/quelm
./usr/bin/quelm-cli
./usr/share/applications/quelm.desktop
./usr/share/icons/hicolor/48x48/apps/quelm.png
./usr/share/icons/hicolor/scalable/apps/quelm.svg
./usr/share/man/man1/quelm-cli.1.gz
./usr/share/man/man1/quelm.1.gz
./usr/share/mime/packages/quelm.xml"
actual="$(cd "$root" && find . ! -type d | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "files differ:$(diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /')"
share="$root/usr/share"

# The desktop entry opens archives of the package's own MIME type.
desktop="$share/applications/quelm.desktop"
report="$(desktop-file-validate "$desktop" 2>&1)" && [ -z "$report" ] || fail "desktop entry: $report"
grep -qx 'Exec=quelm %f' "$desktop" || fail "desktop entry: no Exec=quelm %f"
grep -qx 'Icon=quelm' "$desktop" || fail "desktop entry: no Icon=quelm"
grep -q '^Categories=.*Graphics;' "$desktop" || fail "desktop entry: not in Graphics"

# The MIME type, as the shared MIME database reads it.
xmllint --noout "$share/mime/packages/quelm.xml" || fail "MIME XML is not well-formed"
mkdir -p "$work/mime/packages"
cp "$share/mime/packages/quelm.xml" "$work/mime/packages/"
report="$(XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1)" && [ -z "$report" ] || fail "update-mime-database: $report"
type="$(grep ':\*\.azp$' "$work/mime/globs2" | cut -d: -f2)"
if [ -z "$type" ]; then
    fail "no MIME type for *.azp"
elif ! grep -qx "MimeType=$type;" "$desktop"; then
    fail "desktop entry does not open $type"
fi

# The 48 px icon: a PNG whose header says 48 x 48.
png="$share/icons/hicolor/48x48/apps/quelm.png"
[ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "48 px icon is no PNG"
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " 0 0 0 48 0 0 0 48" ] || fail "48 px icon is not 48 x 48"
xmllint --noout "$share/icons/hicolor/scalable/apps/quelm.svg" || fail "SVG icon is not well-formed"

# The manual pages render without warnings and carry the version.
for page in quelm quelm-cli; do
    text="$(gzip -dc "$share/man/man1/$page.1.gz")"
    report="$(groff -man -ww -z <<<"$text" 2>&1)"
    [ -z "$report" ] || fail "$page(1): $report"
    [[ "$text" == *"Quelm $version"* ]] || fail "$page(1) does not carry the version"
done

# The installed command-line program runs on its own.
"$root/usr/bin/quelm-cli" >/dev/null 2>&1
status=$?
[ "$status" -eq 2 ] || fail "quelm-cli without arguments: exit $status, not 2"
[ "$("$root/usr/bin/quelm-cli" --version)" = "quelm-cli $version" ] || fail "quelm-cli --version"

[ "$failed" -eq 0 ] && echo "passed: ${package##*/}, Depends: $depends"
exit "$failed"
