#!/bin/sh
# Checks what a Debian user gets from a built tree BUILD: the menu entry
# passes desktop-file-validate, the manual renders without warnings, and
# `cpack -G DEB` makes lomek_<version>-<revision>_<arch>.deb, which lintian
# passes without an error or a warning, whose file list holds the programs
# (stripped and hardened), menu entry, icon, manual (gzipped), starter store, copyright
# (machine-readable, GPL-3+) and Debian changelog, whose Depends were
# computed from the binaries, and whose `lomek --version` runs from the
# unpacked files.
set -e
cd "$(dirname "$0")/.."
build=${1:-build}

fail() {
    echo "check_package: $*" >&2
    exit 1
}

desktop-file-validate packaging/lomek.desktop
warnings=$(MANWIDTH=80 man -l packaging/lomek.1 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "check_package: the manual renders with warnings:" >&2
    echo "$warnings" >&2
    exit 1
fi
# The licence's full text is the one Debian ships.
if [ -f /usr/share/common-licenses/GPL-3 ]; then
    cmp -s COPYING /usr/share/common-licenses/GPL-3 || fail "COPYING is not the text of /usr/share/common-licenses/GPL-3"
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The package's version: the latest entry of the Debian changelog, which
# must be a revision of the project's version.
package_version=$(dpkg-parsechangelog -l packaging/changelog.Debian -S Version)
case "$package_version" in
    "$version"-*) ;;
    *) fail "packaging/changelog.Debian's latest entry is $package_version, not a revision of $version" ;;
esac
arch=$(dpkg --print-architecture)
deb="$build/lomek_${package_version}_${arch}.deb"
rm -f "$build"/lomek_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
[ -f "$deb" ] || fail "$deb was not made"

# Debian's own checks of a package. Its overrides (packaging/lintian-overrides)
# say why a tag is passed over.
if ! lintian --fail-on error,warning "$deb" >&2; then
    fail "lintian finds errors or warnings in $(basename "$deb") (above)"
fi

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/lomek ./usr/bin/lomek.x ./usr/bin/lomek-import ./usr/share/applications/lomek.desktop \
         ./usr/share/icons/hicolor/scalable/apps/lomek.svg ./usr/share/icons/hicolor/48x48/apps/lomek.png \
         ./usr/share/man/man1/lomek.1.gz ./usr/share/man/man1/lomek.x.1.gz ./usr/share/man/man1/lomek-import.1.gz \
         ./usr/share/doc/lomek/copyright ./usr/share/doc/lomek/changelog.Debian.gz \
         ./usr/share/lomek/make_sounds.sh ./usr/share/lomek/demo/lomek.conf \
         ./usr/share/lomek/demo/lessons/german.txt; do
    echo "$files" | grep -qx "$f" || fail "$deb lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
suggests=$(dpkg-deb -f "$deb" Suggests)
echo "$depends" | grep -q 'libgtk2.0-0' || fail "Depends lacks GTK 2: $depends"
[ "$suggests" = espeak-ng ] || fail "Suggests is '$suggests'"
for field in Section:education Priority:optional Version:"$package_version"; do
    got=$(dpkg-deb -f "$deb" "${field%%:*}")
    [ "$got" = "${field#*:}" ] || fail "${field%%:*} is '$got', not '${field#*:}'"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/lomek"

# gzip -9n: the header says maximum compression (byte 8 is 2), holds no
# file name (flag bit 3) and no time (bytes 4 to 7), so that every build
# makes the same bytes.
gzip_header() {
    od -A n -t u1 -N 9 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
for gz in "$root/usr/share/man/man1/lomek.1.gz" "$doc/changelog.Debian.gz"; do
    set -- $(gzip_header "$gz")
    [ "$1 $2" = "31 139" ] || fail "${gz#"$root"} is not gzipped"
    [ $(($4 & 8)) -eq 0 ] || fail "${gz#"$root"} holds a file name (gzip without -n)"
    [ "$5 $6 $7 $8" = "0 0 0 0" ] || fail "${gz#"$root"} holds a time (gzip without -n)"
    [ "$9" = 2 ] || fail "${gz#"$root"} is not gzipped at maximum compression (gzip without -9)"
done
gzip -dc "$root/usr/share/man/man1/lomek.1.gz" | cmp -s - packaging/lomek.1 ||
    fail "the packaged manual is not packaging/lomek.1"
for link in lomek.x.1.gz lomek-import.1.gz; do
    [ "$(readlink "$root/usr/share/man/man1/$link")" = lomek.1.gz ] || fail "$link is not a link to lomek.1.gz"
done

# The programs carry no symbol table and no debug information, and are
# hardened as Debian's are: bound at start (the global offset table then
# read-only) and calling the fortified C library functions.
for program in lomek.x lomek-import; do
    sections=$(readelf -S -W "$root/usr/bin/$program")
    if echo "$sections" | grep -q -E '\.symtab|\.debug_'; then
        fail "/usr/bin/$program is not stripped"
    fi
    readelf -d -W "$root/usr/bin/$program" | grep -q -E 'BIND_NOW|FLAGS.* NOW' ||
        fail "/usr/bin/$program is not linked with -z now"
    readelf --dyn-syms -W "$root/usr/bin/$program" | grep -q -E ' __[a-z]+_chk' ||
        fail "/usr/bin/$program calls no fortified C library function (_FORTIFY_SOURCE)"
done

# The copyright file in the machine-readable format, GPL-3+ with a pointer
# to the licence's text on the system.
copyright="$doc/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "/usr/share/doc/lomek/copyright does not begin with the machine-readable Format line"
grep -qx 'Files: \*' "$copyright" || fail "/usr/share/doc/lomek/copyright has no 'Files: *' paragraph"
grep -qx 'License: GPL-3+' "$copyright" || fail "/usr/share/doc/lomek/copyright does not name GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
    fail "/usr/share/doc/lomek/copyright does not point to /usr/share/common-licenses/GPL-3"

# The Debian changelog is the source's, and the package is its latest entry.
gzip -dc "$doc/changelog.Debian.gz" | cmp -s - packaging/changelog.Debian ||
    fail "the packaged changelog.Debian.gz is not packaging/changelog.Debian"

got=$("$root/usr/bin/lomek" --version)
[ "$got" = "lomek $version" ] || fail "lomek --version said '$got'"
echo "check_package: $(basename "$deb") checked, lintian clean (Depends: $depends)"
