#!/usr/bin/env bash
# Builds the library and the rivora tool, and shows the bundled sample feed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target rivora_tool >/dev/null
build/tools/rivora "${1:-samples/sample-feed.xml}"
