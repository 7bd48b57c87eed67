#!/bin/sh
# Installs what is missing (with the test tools), builds lomek twice (plain, and with the address
# and undefined-behaviour sanitizers), every warning an error, and runs every
# test of both builds under a virtual X server, then checks the Debian
# package made of the plain build. Exits non-zero on any failure.
set -e
cd "$(dirname "$0")/.."

./scripts/install_deps.sh --test

# Every include runs down the layers; checked first, as it fails fast.
sh scripts/include_graph.sh --check

jobs=$(nproc 2>/dev/null || echo 2)

build_and_test() {
    dir=$1
    shift
    # A warning fails the build here (a user's build only shows it).
    cmake -S . -B "$dir" -DLOMEK_WERROR=ON "$@"
    cmake --build "$dir" -j "$jobs"
    # The window tests need a display; every other test ignores it.
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The menu entry, the manual and the Debian package of the plain build.
sh scripts/check_package.sh build
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DLOMEK_SANITIZE=ON -DLOMEK_BENCH=OFF
# Every fuzz target for a short time from its seed corpus.
FUZZ_BUILD_JOBS="$jobs" sh scripts/fuzz.sh 20
echo "test.sh: every test passed"
