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
test_time=$((SECONDS - tests_started))

# Faults that only optimisation shows pass the sanitizer build: the program people run (run.sh's build)
# is built too, and the menu walk and the acceptance scenarios, which start it or its code, run against it.
release_started=$SECONDS
cmake --preset default >/dev/null
cmake --build --preset release-checks
ctest --test-dir build/default --no-tests=error -j "$(nproc)" --timeout 300 --output-on-failure -L '^Acceptance$' || status=$?
ctest --test-dir build/default --no-tests=error --timeout 600 --output-on-failure -R '^EveryMenuItemAnswers\.' || status=$?
release_time=$((SECONDS - release_started))

# The times once more at the very end, where a run's last lines show them.
echo "Build time: ${build_time} s, test time: ${test_time} s, release build and tests: ${release_time} s on $(nproc) cores"
exit "$status"
