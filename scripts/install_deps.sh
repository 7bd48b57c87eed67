#!/bin/sh
# Installs with apt-get whatever lomek needs and is missing. Quick when
# everything is present: it asks dpkg first and only runs apt-get when a
# package is absent.
#
#   sh scripts/install_deps.sh         building and running lomek (and the
#                                      demo's sound, made with espeak-ng)
#   sh scripts/install_deps.sh --test  the same, and the test tools
set -e

# Building lomek.x and running it; espeak-ng makes the demo's sound files
# (lomek itself runs without it); gettext compiles the translations.
RUN_PACKAGES="g++ cmake make pkg-config libgtk2.0-dev libglib2.0-dev libsndfile1-dev \
libasound2-dev libasound2-plugins alsa-utils espeak-ng gettext"

# The tests: GoogleTest, the benchmarks, the virtual X server and the tools
# that drive and photograph it, and the checks of the Debian package, the
# menu entry and the manual (the package build asks `file` for the libraries
# the binaries need; lintian is Debian's checker of packages), and the
# locales that the tests of the translations run in (TEST_LOCALES, generated
# below when missing).
TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps \
dpkg-dev file lintian desktop-file-utils man-db groff-base locales"
TEST_LOCALES="en_US.UTF-8 fr_FR.UTF-8"

# The fuzz targets of the tests (scripts/fuzz.sh): clang with its libFuzzer.
FUZZ_PACKAGES="clang libclang-rt-14-dev"

PACKAGES=$RUN_PACKAGES
if [ "${1:-}" = "--test" ]; then
    PACKAGES="$RUN_PACKAGES $TEST_PACKAGES $FUZZ_PACKAGES"
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# Generates each locale of TEST_LOCALES that the C library does not know
# yet (localedef, from the definitions that the package locales installs).
generate_locales() {
    for loc in $TEST_LOCALES; do
        # locale -a writes "fr_FR.utf8" for "fr_FR.UTF-8".
        short=$(echo "$loc" | sed 's/\.UTF-8$/.utf8/')
        if locale -a 2>/dev/null | grep -qx "$short"; then
            continue
        fi
        echo "install_deps: generating the locale $loc"
        $SUDO localedef -i "${loc%%.*}" -c -f UTF-8 -A /usr/share/locale/locale.alias "$loc"
    done
}

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install_deps: everything is installed"
else
    echo "install_deps: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    # shellcheck disable=SC2086
    $SUDO apt-get install -y --no-install-recommends $missing
fi
if [ "${1:-}" = "--test" ]; then
    generate_locales
fi
