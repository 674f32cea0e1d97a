#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset test >/dev/null
cmake --build --preset test
# As many tests at once as this machine gives us cores (taskset and cgroup limits included).
ctest --preset test -j "$(nproc)"
