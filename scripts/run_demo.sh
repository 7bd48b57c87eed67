#!/bin/sh
# Starts lomek on the demo store: installs what is missing, builds lomek.x,
# lays out a working directory from demo/ (default $HOME/lomek-demo, or the
# directory given as the only argument), makes the sound files with
# espeak-ng, puts lomek.x there with its catalogues (locale/) and starts it.
#
# A working directory that already holds a lomek.conf is reused as it is,
# with its lessons and statistics; only lomek.x, its catalogues and missing sound files are
# put in. Delete the directory to start the demo afresh.
set -e

src=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-"$HOME/lomek-demo"}
build=${LOMEK_DEMO_BUILD:-"$src/build-demo"}

"$src/scripts/install_deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
# Only the program: the tests and benchmarks need packages that the demo
# does not install.
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOMEK_TESTS=OFF -DLOMEK_BENCH=OFF -DLOMEK_WERROR=OFF >/dev/null
cmake --build "$build" --target lomek.x translations -j "$jobs"

inside_source() {
    case "$1/" in
        "$src"/*) return 0 ;;
    esac
    return 1
}
case "$target" in
    /*) ;;
    *) target="$PWD/$target" ;;
esac
if inside_source "$target"; then
    echo "run_demo: $target lies inside the source tree; give a directory elsewhere" >&2
    exit 1
fi
created=no
[ -d "$target" ] || created=yes
mkdir -p "$target"
target=$(cd "$target" && pwd)
if inside_source "$target"; then
    [ "$created" = yes ] && rmdir "$target"
    echo "run_demo: $target lies inside the source tree; give a directory elsewhere" >&2
    exit 1
fi

if [ -f "$target/lomek.conf" ]; then
    echo "run_demo: reusing $target (its lessons and statistics are kept)"
elif [ -n "$(ls -A "$target")" ]; then
    echo "run_demo: $target is not empty and holds no lomek.conf; give an empty or new directory" >&2
    exit 1
else
    echo "run_demo: laying out the demo store in $target"
    cp -R "$src/demo/." "$target/"
    # The translated starter files (demo/<lang>/) are the launcher's; the
    # demo store is the English one.
    for translation in "$src"/demo/*/; do
        case "$translation" in */lessons/) continue ;; esac
        rm -rf "$target/$(basename "$translation")"
    done
fi

# Sound files: made by the script that the installed launcher uses too.
manifest="$target/sounds.txt"
[ -f "$manifest" ] || manifest="$src/demo/sounds.txt"
sh "$src/scripts/make_sounds.sh" "$target" "$manifest" run_demo

# Copied beside and renamed, so that a lomek.x still running there is not
# touched.
cp "$build/lomek.x" "$target/lomek.x.new"
mv -f "$target/lomek.x.new" "$target/lomek.x"
# The compiled catalogues beside it, where lomek.x looks for its texts in
# the user's language.
rm -rf "$target/locale"
cp -R "$build/locale" "$target/locale"

if [ -z "$DISPLAY" ]; then
    echo "run_demo: no display (DISPLAY is not set); start it later from a desktop with:" >&2
    echo "    cd $target && ./lomek.x" >&2
    exit 1
fi

cd "$target"
echo "run_demo: starting lomek in $target"
exec ./lomek.x
