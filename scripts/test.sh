#!/usr/bin/env bash
# Builds and runs the whole suite twice: a normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer under a non-UTC time zone.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRIVORA_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize &&
    TZ=Asia/Kolkata \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j"$jobs")
