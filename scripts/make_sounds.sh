#!/bin/sh
# Makes the sound files of a store with espeak-ng: one a line of the
# manifest (sounds.txt: name|voice|text) into DIR/SOUND, leaving out the
# files already there. A file that espeak-ng cannot make is left out; its
# card or button stays silent. Without espeak-ng nothing is made.
#
#   sh make_sounds.sh DIR MANIFEST PREFIX
#
# PREFIX starts every line printed (the calling script's name).
set -e
target=$1
manifest=$2
prefix=$3

mkdir -p "$target/SOUND"
if command -v espeak-ng >/dev/null 2>&1; then
    made=0
    failed=0
    while IFS='|' read -r name voice text; do
        case "$name" in ''|'#'*) continue ;; esac
        [ -s "$target/SOUND/$name" ] && continue
        if espeak-ng -v "$voice" -s 140 -w "$target/SOUND/$name" "$text" 2>/dev/null; then
            made=$((made + 1))
        else
            rm -f "$target/SOUND/$name"
            failed=$((failed + 1))
        fi
    done < "$manifest"
    echo "$prefix: sound files made: $made, failed: $failed"
else
    echo "$prefix: espeak-ng is missing; the lessons run without sound files"
fi
