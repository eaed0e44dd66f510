#!/usr/bin/env bash
# Sets up, builds the release preset and runs vhost on the protein-view session, printing its
# transcript. Extra arguments are structure files read into the document before the script runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target vhost
build/release/vhost samples/protein_view.vhs "$@"
