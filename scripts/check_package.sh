#!/bin/sh
# Checks what a Debian user gets from a built tree BUILD: the menu entry
# passes desktop-file-validate, the manual renders without warnings, and
# `cpack -G DEB` makes lomek_<version>_<arch>.deb, whose file list holds the
# programs, menu entry, icon, manual and starter store, whose Depends were
# computed from the binaries, and whose `lomek --version` runs from the
# unpacked files.
set -e
cd "$(dirname "$0")/.."
build=${1:-build}

desktop-file-validate packaging/lomek.desktop
warnings=$(MANWIDTH=80 man -l packaging/lomek.1 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "check_package: the manual renders with warnings:" >&2
    echo "$warnings" >&2
    exit 1
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$build/lomek_${version}_${arch}.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null)
[ -f "$deb" ] || { echo "check_package: $deb was not made" >&2; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/lomek ./usr/bin/lomek.x ./usr/bin/lomek-import ./usr/share/applications/lomek.desktop \
         ./usr/share/icons/hicolor/scalable/apps/lomek.svg ./usr/share/icons/hicolor/48x48/apps/lomek.png \
         ./usr/share/man/man1/lomek.1 ./usr/share/lomek/make_sounds.sh ./usr/share/lomek/demo/lomek.conf \
         ./usr/share/lomek/demo/lessons/german.txt; do
    echo "$files" | grep -qx "$f" || { echo "check_package: $deb lacks $f" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
suggests=$(dpkg-deb -f "$deb" Suggests)
echo "$depends" | grep -q 'libgtk2.0-0' || { echo "check_package: Depends lacks GTK 2: $depends" >&2; exit 1; }
[ "$suggests" = espeak-ng ] || { echo "check_package: Suggests is '$suggests'" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
got=$("$root/usr/bin/lomek" --version)
[ "$got" = "lomek $version" ] || { echo "check_package: lomek --version said '$got'" >&2; exit 1; }
echo "check_package: $(basename "$deb") checked (Depends: $depends)"
