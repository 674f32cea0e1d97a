#!/bin/sh
# The tile library (GessaryRIPLib/) and the platform stand-ins (Platform/) reach the program only
# through the few program headers listed below, named by their paths. Nothing else of Source/ may be
# included there: neither by its path nor by a shorter name that an include path reaching into Source/
# would resolve ("Pictures/picture.h"), and no CMake file there may put Source/ on an include path.
# The listed headers are held to the same rule, so that none of them brings in more of the program.
# Prints each crossing with its file and line and exits 1; exits 0 when there is none.
# Within Source/, the folders include only downward (scripts/include-order.sh, run here too); no test
# includes another test folder's helpers (scripts/test-includes.sh, run here too).
set -eu
cd "$(dirname "$0")/.."
self=scripts/check-boundaries.sh

# Folder, then a program header its files may include: records that are part of that folder's contract.
allowed='
GessaryRIPLib/ Source/Base/random_generator.h
Platform/Daubery/ Source/Brushes/brush_variant.h
Platform/Daubery/ Source/Strokes/stroke_records.h
'

failures=0
fail() {
    echo "check-boundaries: $*" >&2
    failures=$((failures + 1))
}

is_allowed() { # file, include
    while read -r folder header; do
        case "$1" in "$folder"*) [ "$2" = "$header" ] && return 0 ;; esac
    done <<EOF
$allowed
EOF
    return 1
}

# Every include of the scanned files, as "file line include".
# shellcheck disable=SC2016 # an awk program: its $0 is awk's
list_includes='/^[ \t]*#[ \t]*include[ \t]*["<]/ {
    s = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", s)
    sub(/[">].*$/, "", s)
    print FILENAME, FNR, s
}'
listed=$(printf '%s\n' "$allowed" | awk 'NF { print $2 }' | sort -u)
# shellcheck disable=SC2086 # one word per listed header
includes=$(find GessaryRIPLib Platform -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' \
    -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -exec awk "$list_includes" {} +
    awk "$list_includes" $listed)

while read -r file line inc; do
    [ -n "$file" ] || continue
    case "$inc" in
    *Source/*)
        is_allowed "$file" "$inc" ||
            fail "$file:$line includes \"$inc\", which is not listed for its folder in $self"
        continue ;;
    esac
    # Beside the including file or from the top of the tree: not the program's.
    [ -e "${file%/*}/$inc" ] && continue
    [ -e "$inc" ] && continue
    for found in "Source/$inc" Source/*/"$inc"; do
        if [ -e "$found" ]; then
            fail "$file:$line includes \"$inc\", which an include path would resolve into $found"
            break
        fi
    done
done <<EOF
$includes
EOF

# No include path of these libraries reaches into Source/, however a call is spread over lines.
for cmake in GessaryRIPLib/CMakeLists.txt $(find Platform -name CMakeLists.txt); do
    crossings=$(awk '
        { code = $0; sub(/#.*/, "", code) }
        code ~ /include_directories[ \t]*\(|INCLUDE_DIRECTORIES/ { inside = 1 }
        inside && code ~ /Source/ { print FNR }
        inside && code ~ /\)/ { inside = 0 }' "$cmake")
    for line in $crossings; do
        fail "$cmake:$line puts Source/ on an include path"
    done
done

order_status=0
scripts/include-order.sh || order_status=1

tests_status=0
scripts/test-includes.sh || tests_status=1

if [ "$failures" -gt 0 ]; then
    echo "check-boundaries: $failures crossing(s) from GessaryRIPLib/ or Platform/ into Source/" >&2
    exit 1
fi
echo "check-boundaries: GessaryRIPLib/ and Platform/ include only their listed program records"
[ "$tests_status" -eq 0 ] || exit 1
exit "$order_status"
