#!/usr/bin/env bash
# Sets up, builds the sanitizer test preset and runs every test, then a short run of every fuzz
# target (30 s each, in parallel; scripts/fuzz.sh SECONDS runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
ctest --preset test -j"$(nproc)"
scripts/fuzz.sh 30
