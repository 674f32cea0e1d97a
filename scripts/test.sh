#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset test >/dev/null
build_started=$SECONDS
cmake --build --preset test
build_time=$((SECONDS - build_started))
# The build's time here; ctest closes with the tests' own ("Total Test time").
echo "Build time: ${build_time} s on $(nproc) cores"
# As many tests at once as this machine gives us cores (taskset and cgroup limits included).
tests_started=$SECONDS
status=0
ctest --preset test -j "$(nproc)" || status=$?
# Both times once more at the very end, where a run's last lines show them.
echo "Build time: ${build_time} s, test time: $((SECONDS - tests_started)) s on $(nproc) cores"
exit "$status"
