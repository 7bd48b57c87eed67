#!/bin/sh
# Prints the include graph of lomek's sources by folder, and checks that
# every include runs down the layers: a file includes its own folder and the
# layers below it, nothing above.
#
#   sh scripts/include_graph.sh          the graph, one "from -> to  count" a line
#   sh scripts/include_graph.sh --check  the graph, then every include that
#                                        runs against the layers; exits 1 if any
#
# The layers, from the ground up. "ground" is the chief header and the
# dialogs' interface: app/ files that every layer may include, built as the
# library lomek_ground. Every other app/ file (the GTK dialogs among them) is
# the top layer of the drill program; import/ (lomek-import) stands beside
# it, above everything.
set -eu
cd "$(dirname "$0")/.."

LAYERS="util ground store config schedule sound textpane drill commands app import"
GROUND_FILES="app/lomek_0.h app/dialogs.h app/dialogs.cc"

check=0
[ "${1:-}" = "--check" ] && check=1

# One "file included" pair a line, for every quoted include of a source file.
pairs=$(for dir in util config store schedule drill commands textpane sound app import; do
    for f in "$dir"/*.cc "$dir"/*.h; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" |
            while read -r inc; do echo "$f $inc"; done
    done
done)

echo "$pairs" | awk -v layers="$LAYERS" -v ground="$GROUND_FILES" -v check="$check" '
function layer_of(path,   folder) {
    if (path in is_ground) return "ground"
    folder = path
    sub(/\/.*/, "", folder)
    return folder
}
BEGIN {
    n = split(layers, names, " ")
    for (i = 1; i <= n; i++) rank[names[i]] = i
    m = split(ground, g, " ")
    for (i = 1; i <= m; i++) is_ground[g[i]] = 1
}
NF == 2 {
    from = layer_of($1); to = layer_of($2)
    if (!(to in rank)) next   # not one of ours
    if (from != to) edges[from " -> " to]++
    if (rank[to] > rank[from]) bad[++nbad] = $1 " includes " $2 " (" from " below " to ")"
}
END {
    for (e in edges) printf "%-24s %d\n", e, edges[e] | "sort"
    close("sort")
    if (check) {
        for (i = 1; i <= nbad; i++) print "against the layers: " bad[i]
        if (nbad > 0) { printf "include_graph: %d includes run against the layers\n", nbad; exit 1 }
        print "include_graph: every include runs down the layers"
    }
}'
