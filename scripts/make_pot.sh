#!/bin/sh
# Makes the translation template from the sources that po/POTFILES lists,
# or checks that the committed one is current.
#
#   sh scripts/make_pot.sh [OUT]   writes the template to OUT (default
#                                  po/lomek.pot)
#   sh scripts/make_pot.sh --check exits 1 when po/lomek.pot differs from
#                                  what the sources give (its
#                                  POT-Creation-Date aside), or when a
#                                  catalogue of po/LINGUAS fails msgfmt
#                                  --check or lacks a translation of a text
#                                  of the template (msgcmp)
set -eu
cd "$(dirname "$0")/.."

# The sources of po/POTFILES: the shell scripts (*.sh, and the launcher's
# *.in), whose texts go through gettext.sh's gettext and eval_gettext, with
# SHELL; the C++ sources without it.
sources() {
    grep -v '^#' po/POTFILES | grep -v '^$' | {
        if [ "$1" = SHELL ]; then grep -E '[.](sh|in)$'; else grep -v -E '[.](sh|in)$'; fi
    } || true
}

make_pot() {
    sources CXX |
        xgettext --language=C++ --from-code=UTF-8 \
            --keyword=_ --keyword=N_ --keyword=P_:1,2 --keyword=CP_ --keyword=CP_N:1,2 \
            --add-comments=TRANSLATORS: --add-location=file --package-name=lomek \
            --msgid-bugs-address="lomek@localhost" --files-from=- --output="$1"
    # The charset of the header: the message ids are UTF-8.
    sed -i 's/charset=CHARSET/charset=UTF-8/' "$1"
    sources SHELL |
        xgettext --language=Shell --from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file \
            --package-name=lomek --msgid-bugs-address="lomek@localhost" \
            --join-existing --files-from=- --output="$1"
}

if [ "${1:-}" = "--check" ]; then
    tmp=$(mktemp)
    trap 'rm -f "$tmp"' EXIT
    make_pot "$tmp"
    if ! diff -u -I '^"POT-Creation-Date:' po/lomek.pot "$tmp"; then
        echo "make_pot: po/lomek.pot is not current; run: cmake --build <build> --target pot" >&2
        exit 1
    fi
    echo "make_pot: po/lomek.pot is current"
    status=0
    for lang in $(grep -v '^#' po/LINGUAS); do
        msgfmt --check -o /dev/null "po/$lang.po" || status=1
        # Every text of the template, translated and not fuzzy.
        msgcmp "po/$lang.po" po/lomek.pot || status=1
    done
    [ "$status" -eq 0 ] && echo "make_pot: every catalogue translates every text"
    exit "$status"
fi
make_pot "${1:-po/lomek.pot}"
