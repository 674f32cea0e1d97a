#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset test >/dev/null
build_started=$SECONDS
cmake --build --preset test
# The build's time here; ctest closes with the tests' own ("Total Test time").
echo "Build time: $((SECONDS - build_started)) s on $(nproc) cores"
# As many tests at once as this machine gives us cores (taskset and cgroup limits included).
ctest --preset test -j "$(nproc)"
