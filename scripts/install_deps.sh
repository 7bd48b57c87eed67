#!/bin/sh
# Installs with apt-get whatever lomek's build, tests and program need and is
# missing. Quick when everything is present: it asks dpkg first and only runs
# apt-get when a package is absent.
set -e

PACKAGES="g++ cmake make pkg-config libgtk2.0-dev libglib2.0-dev libsndfile1-dev \
libasound2-dev libasound2-plugins alsa-utils libgtest-dev libgmock-dev libbenchmark-dev \
xvfb xauth xdotool x11-apps espeak-ng"
# The fuzz targets of the tests (scripts/fuzz.sh): clang with its libFuzzer.
PACKAGES="$PACKAGES clang libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install_deps: everything is installed"
    exit 0
fi

echo "install_deps: installing$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
