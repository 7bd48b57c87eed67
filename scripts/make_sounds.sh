#!/bin/sh
# Makes the sound files of a store with espeak-ng: one a line of the
# manifest (sounds.txt: name|voice|text) into DIR/SOUND, leaving out the
# files already there. A file that espeak-ng cannot make is left out; its
# card or button stays silent. Without espeak-ng nothing is made.
#
#   sh make_sounds.sh DIR MANIFEST PREFIX
#
# PREFIX starts every line printed (the calling script's name). The lines
# are in the user's language through gettext-base's gettext.sh, in the text
# domain and directory that the caller exports (TEXTDOMAIN, TEXTDOMAINDIR);
# without gettext.sh they are shown as they are written here.
set -e
: "${TEXTDOMAIN:=lomek}"
export TEXTDOMAIN
if command -v gettext.sh >/dev/null 2>&1; then
    . gettext.sh
else
    # The message's $NAME references replaced by the variables' values;
    # only the message, written in this script, is evaluated, never a value.
    eval_gettext() {
        eval "printf '%s' \"$1\""
    }
fi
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
    eval_gettext '$prefix: sound files made: $made, failed: $failed'
    echo
else
    eval_gettext '$prefix: espeak-ng is missing; the lessons run without sound files'
    echo
fi
