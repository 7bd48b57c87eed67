#!/bin/sh
# Prints the include graph of lomek's sources by folder, and checks that
# every include runs down the layers: a file includes its own folder and the
# layers below it, nothing above. Inside a folder the files include each
# other one way too: x.h and x.cc are one module, and a file that includes
# a header of its own folder makes its module lean on that header's; no
# module may come back to itself that way.
#
#   sh scripts/include_graph.sh          the graph, one "from -> to  count" a line
#   sh scripts/include_graph.sh --check  the graph, then every include that
#                                        runs against the layers and every
#                                        include cycle inside a folder; exits 1
#                                        if any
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
function folder_of(path,   folder) {
    folder = path
    sub(/\/[^\/]*$/, "", folder)
    return folder
}
# x.h and x.cc are the module x.
function module_of(path,   module) {
    module = path
    sub(/\.(cc|h)$/, "", module)
    return module
}
function add_module(m) {
    if (!(m in known)) { known[m] = 1; modules[++nmodules] = m }
}
# Depth first from module u; a module met again while it is still on the
# path closes a cycle.
function visit(u,   i, v) {
    state[u] = 1
    path[++depth] = u
    for (i = 1; i <= nout[u]; i++) {
        v = out[u, i]
        if (state[v] == 1) close_cycle(v)
        else if (state[v] == 0) visit(v)
    }
    depth--
    state[u] = 2
}
function close_cycle(v,   k, start, text, why, next_module) {
    for (k = depth; k >= 1; k--) if (path[k] == v) { start = k; break }
    text = ""
    why = ""
    for (k = start; k <= depth; k++) {
        next_module = k < depth ? path[k + 1] : v
        text = text path[k] " -> "
        why = why (why == "" ? "" : "; ") via[path[k], next_module]
    }
    cycles[++ncycles] = text v " (" why ")"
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
    mfrom = module_of($1); mto = module_of($2)
    if (folder_of($1) == folder_of($2) && mfrom != mto && !((mfrom, mto) in via)) {
        add_module(mfrom); add_module(mto)
        out[mfrom, ++nout[mfrom]] = mto
        via[mfrom, mto] = $1 " includes " $2
    }
}
END {
    for (e in edges) printf "%-24s %d\n", e, edges[e] | "sort"
    close("sort")
    if (check) {
        for (i = 1; i <= nmodules; i++) if (state[modules[i]] == 0) visit(modules[i])
        for (i = 1; i <= nbad; i++) print "against the layers: " bad[i]
        for (i = 1; i <= ncycles; i++) print "include cycle: " cycles[i]
        if (nbad > 0) printf "include_graph: %d includes run against the layers\n", nbad
        if (ncycles > 0) printf "include_graph: %d include cycles between the files of a folder\n", ncycles
        if (nbad > 0 || ncycles > 0) exit 1
        print "include_graph: every include runs down the layers, and the files of each folder include each other one way"
    }
}'
