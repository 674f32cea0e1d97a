#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to the program
# (documents to open). GESSARY_DISPLAY=headless|sdl chooses the presenter.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset default >/dev/null
# Only the program and what it loads (its localisation library and support files): the tests and
# benchmarks are built by scripts/test.sh.
cmake --build --preset program
exec build/default/GessarySparlite "$@"
