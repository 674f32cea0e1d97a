#!/bin/sh
# A test folder's files (tests/<Folder>/, tests/Platform/<Layer>/) include the program's headers,
# tests/support/ and their own folder's helpers, never another test folder's: a helper that two folders
# use lives in tests/support/, whose files include no folder's helpers either.
# Prints each crossing with its file and line and exits 1; exits 0 when there is none.
#   test-includes.sh [ROOT]   check the tree at ROOT (default: this repository)
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"

# Every include of the test files, as "file line include".
# shellcheck disable=SC2016 # an awk program: its $0 is awk's
list_includes='/^[ \t]*#[ \t]*include[ \t]*["<]/ {
    s = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", s)
    sub(/[">].*$/, "", s)
    print FILENAME, FNR, s
}'
includes=$(if [ -d tests ]; then find tests -type f \( -name '*.h' -o -name '*.cpp' \) -exec awk "$list_includes" {} +; fi)

crossings=0
while read -r file line inc; do
    [ -n "$file" ] || continue
    own=${file#tests/}
    own=${own%%/*}
    if [ "$own" = Platform ]; then
        own=${file#tests/Platform/}
        own=Platform/${own%%/*}
    fi
    # A helper beside the including file is its folder's own; any other resolves from tests/.
    if [ -e "${file%/*}/$inc" ]; then target=${file%/*}/$inc; else target=tests/$inc; fi
    [ -e "$target" ] || continue
    target=$(realpath -m --relative-to=tests "$target")
    case "$target" in support/* | "$own"/*) continue ;; esac
    echo "test-includes: $file:$line includes \"$inc\", a helper of another test folder (shared ones live in tests/support/)" >&2
    crossings=$((crossings + 1))
done <<EOF
$includes
EOF

if [ "$crossings" -gt 0 ]; then
    echo "test-includes: $crossings include(s) of another test folder's helpers" >&2
    exit 1
fi
echo "test-includes: no test includes another test folder's helpers"
