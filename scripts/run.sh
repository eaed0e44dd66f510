#!/usr/bin/env bash
# Sets up, builds the release preset and runs vhost on the sample script.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target vhost
build/release/vhost samples/demo.vhs "$@"
