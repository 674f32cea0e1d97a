#!/bin/sh
# Runs one test with a home folder of its own, removed when the test ends: no test reads what the user's
# own settings or an earlier test left there, and none leaves files in them. The data and settings
# folders follow the home, as they do for a user who has not moved them.
dir=$(mktemp -d "${TMPDIR:-/tmp}/gessary-home.XXXXXX") || exit 1
unset XDG_DATA_HOME XDG_CONFIG_HOME
# Scanners: no device, so no test reaches the machine's own (a test that scans names its own settings).
mkdir "$dir/sane" && : > "$dir/sane/dll.conf" || exit 1
HOME="$dir" SANE_CONFIG_DIR="$dir/sane" "$@"
status=$?
rm -rf "$dir"
exit $status
