#!/usr/bin/env bash
# Builds the library and shows the bundled sample feed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target parsefeed >/dev/null
build/examples/parsefeed "${1:-samples/sample-feed.xml}"
