#!/bin/sh
# The folders of Source/ include only downward, in the order written in ARCHITECTURE.md ("Folder order",
# one numbered line a folder, lowest first): a file may include its own folder and the folders listed
# before its own. An include from a lower folder to a higher one fails unless its "file include" line is in
# scripts/upward-includes.txt, a list that only shrinks: a listed line that no longer occurs fails too.
# Prints the count of upward includes, the largest include circle (header/source pairs that include
# each other round, and their share of the lines) and the folder pairs that include each other.
#   include-order.sh [ROOT]          check the tree at ROOT (default: this repository)
#   include-order.sh --list [ROOT]   print the upward includes as the allow-list's lines
#   include-order.sh --circle [ROOT] print the includes inside the largest circle that go upward, by
#                                    folder pair, most first: the cheapest cuts of the circle
#   include-order.sh --place FOLDER [ROOT]
#                                    for every place FOLDER could take in the order: the upward includes
#                                    there, how many of those now upward it frees and how many it adds
set -eu
mode=check
place=
case "${1:-}" in
--list | --circle) mode=${1#--}; shift ;;
--place) mode=place; place=${2:?include-order: --place needs a folder}; shift 2 ;;
esac
root=${1:-$(dirname "$0")/..}
cd "$root"
allow=scripts/upward-includes.txt
[ -f "$allow" ] || allow=/dev/null
[ -f ARCHITECTURE.md ] || { echo "include-order: no ARCHITECTURE.md in $root" >&2; exit 1; }

tops=Source
for top in Platform GessaryRIPLib; do
    if [ -d "$top" ]; then tops="$tops $top"; fi
done
# shellcheck disable=SC2086,SC2016 # one word per top folder; an awk program, whose $0 is awk's
find $tops -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.c' -o -name '*.cc' \
    -o -name '*.cpp' \) | LC_ALL=C sort | awk -v mode="$mode" -v allow="$allow" -v place="$place" '
# A Source folder by its name; the tile library and the platform stand-ins are one folder each.
function folder_of(path,    p) { p = path; sub(/^Source\//, "", p); sub(/\/.*$/, "", p); return p }
function in_source(path) { return path ~ /^Source\// }
function pair_of(path,    p) { p = path; sub(/\.[^.\/]*$/, "", p); return p }
function fail(msg) { print "include-order: " msg > "/dev/stderr"; failures++ }
BEGIN {
    # The order: numbered lines of the "Folder order" section, lowest first.
    while ((getline line < "ARCHITECTURE.md") > 0) {
        if (line ~ /^## /) inside = (line ~ /^## Folder order/)
        else if (inside && line ~ /^[0-9]+\. `[^`]+`/) {
            name = line; sub(/^[0-9]+\. `/, "", name); sub(/`.*$/, "", name)
            if (name in rank) fail("ARCHITECTURE.md places " name " twice")
            rank[name] = ++levels
        }
    }
    while ((getline line < allow) > 0) {
        if (line ~ /^[ \t]*(#|$)/) continue
        split(line, w, " "); listed[w[1] " " w[2]] = 1
    }
    # Every file, then every include of every file.
    while ((getline f) > 0) { files[++nfiles] = f; exists[f] = 1 }
    for (i = 1; i <= nfiles; i++) {
        f = files[i]; n = 0; dir = f; sub(/\/[^\/]*$/, "", dir)
        while ((getline line < f) > 0) {
            n++
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
            inc = line; sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", inc); sub(/".*$/, "", inc)
            if (inc in exists) target = inc
            else if (("Source/" inc) in exists) target = "Source/" inc
            else if ((dir "/" inc) in exists) target = dir "/" inc
            else continue
            edge(f, target, inc)
        }
        close(f)
        lines[pair_of(f)] += n; total_lines += n; add_node(pair_of(f))
    }
    for (i = 1; i <= nfiles; i++) {
        if (!in_source(files[i])) continue
        fo = folder_of(files[i])
        if (!(fo in rank) && !(fo in unplaced)) {
            unplaced[fo] = 1; fail("Source/" fo " is not placed in the folder order of ARCHITECTURE.md")
        }
    }
    if (mode == "list") { for (k in upward) print k; exit 0 }
    if (mode == "place") exit places()
    for (k in listed) if (!(k in upward))
        fail(allow ": \"" k "\" no longer occurs; take it off the list")
    for (k in upward) if (!(k in listed)) {
        split(k, w, " ")
        fail(w[1] " includes \"" w[2] "\", from " folder_of(w[1]) " up to " folder_of("Source/" w[2]) \
            " (the folder order is in ARCHITECTURE.md)")
    }
    largest_circle()
    if (mode == "circle") { circle_cuts(); exit 0 }
    for (p in folder_pair) { split(p, w, " "); if (w[1] < w[2] && ((w[2] " " w[1]) in folder_pair)) mutual++ }
    printf "include-order: %d upward includes; largest include circle %d of %d header/source pairs " \
        "(%d %% of the lines); %d folder pairs include each other\n", nupward, best_size, npairs, \
        total_lines ? int(100 * best_lines / total_lines + 0.5) : 0, mutual
    if (failures) {
        print "include-order: " failures " failure(s); an include that went: take its line off " allow \
            "; one that goes up: a hook or a registration in the lower folder, filled in by the higher one" \
            > "/dev/stderr"
        exit 1
    }
}
function add_node(a) { if (!(a in node)) { node[a] = ++npairs; name_of[npairs] = a } }
# The tile library and the platform lie below every Source folder; what they may include of Source is
# left to check-boundaries.sh.
function edge(from, to, inc,    a, b, ff, ft) {
    a = pair_of(from); b = pair_of(to)
    add_node(a); add_node(b)
    if (!in_source(from) || !in_source(to)) { add_edge(a, b); return }
    ff = folder_of(from); ft = folder_of(to)
    if (ff != ft) folder_pair[ff " " ft] = 1
    if (ff != ft && (ff in rank) && (ft in rank)) {
        ncross++; cross_from[ncross] = ff; cross_to[ncross] = ft; cross_key[ncross] = from " " inc
    }
    if (ff != ft && (ff in rank) && (ft in rank) && rank[ft] > rank[ff]) {
        upward[from " " inc] = 1; nupward++
        up_edge[a " " b] = ff " " ft
    }
    add_edge(a, b)
}
# The folder taken out of the order and put back at each place in turn: the includes that go up there,
# those now upward that no longer are, and those that newly are.
function places(    folder, p, i, n, r, k, up, count, freed, added, below) {
    if (!(place in rank)) { print "include-order: " place " is not in the folder order" > "/dev/stderr"; return 1 }
    for (folder in rank) order[rank[folder]] = folder
    print place " at each place (now " rank[place] "): place, the folder just above it (top: none), " \
        "upward includes, freed, added"
    for (p = 1; p <= levels; p++) {
        n = 0
        for (i = 1; i <= levels; i++) {
            if (order[i] == place) continue
            if (++n == p) n++
            r[order[i]] = n
        }
        r[place] = p
        split("", up); count = freed = added = 0
        for (i = 1; i <= ncross; i++) if (r[cross_to[i]] > r[cross_from[i]]) up[cross_key[i]] = 1
        for (k in up) { count++; if (!(k in upward)) added++ }
        for (k in upward) if (!(k in up)) freed++
        below = ""
        for (folder in r) if (r[folder] == p + 1) below = folder
        printf "%d %s %d %d %d\n", p, below == "" ? "top" : below, count, freed, added
    }
    return 0
}
function add_edge(a, b) { if (a != b && !((a " " b) in seen)) { seen[a " " b] = 1; adj[a, ++deg[a]] = b } }
# Strongly connected components, with a stack of its own (no deep recursion in awk).
function largest_circle(    v, w, top, sp, idx, i, c, size, sum, start, k) {
    for (k = 1; k <= npairs; k++) {
        start = name_of[k]
        if (start in index_of) continue
        top = 1; call[top] = start; it[top] = 0
        index_of[start] = low[start] = ++idx; stack[++sp] = start; on_stack[start] = 1
        while (top > 0) {
            v = call[top]
            if (it[top] < deg[v]) {
                w = adj[v, ++it[top]]
                if (!(w in index_of)) {
                    index_of[w] = low[w] = ++idx; stack[++sp] = w; on_stack[w] = 1
                    call[++top] = w; it[top] = 0
                } else if (on_stack[w] && index_of[w] < low[v]) low[v] = index_of[w]
                continue
            }
            if (low[v] == index_of[v]) {
                c++; size = 0; sum = 0
                do { w = stack[sp--]; on_stack[w] = 0; component[w] = c; size++; sum += lines[w] } while (w != v)
                if (size > best_size) { best_size = size; best_lines = sum; best = c }
            }
            top--
            if (top > 0 && low[v] < low[call[top]]) low[call[top]] = low[v]
        }
    }
}
function circle_cuts(    e, w, by, n) {
    for (e in up_edge) {
        split(e, w, " ")
        if (component[w[1]] == best && component[w[2]] == best) { by[up_edge[e]]++; n++ }
    }
    print n " upward pair-to-pair includes inside the largest circle (" best_size " pairs), by folder pair:"
    for (e in by) print by[e], e | "sort -rn"
    close("sort -rn")
    for (e in up_edge) {
        split(e, w, " ")
        if (component[w[1]] == best && component[w[2]] == best) print "  " w[1] " -> " w[2] | "sort"
    }
    close("sort")
}'
