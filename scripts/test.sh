#!/usr/bin/env bash
# Builds and runs the whole suite twice, a normal build (with the
# benchmarks), a build with AddressSanitizer and UndefinedBehaviorSanitizer
# under a non-UTC time zone, and a build with ThreadSanitizer of the tests
# that use threads (Qt itself is not instrumented; see scripts/tsan.supp); all
# treat warnings as errors.
# Where clang is installed, it then builds the fuzz targets and runs each for
# FUZZ_SECONDS (20) on its seeds, the test fixtures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

# Formatting is held to .clang-format (the version Debian ships); the entity
# table is generated.
git ls-files -z '*.cpp' '*.h' | grep -zv 'entities_table_p\.h$' | xargs -0 clang-format --dry-run -Werror
fuzz_seconds=${FUZZ_SECONDS:-20}

# Prints why each skipped test was skipped.
skip_reasons() {
    local log=$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] && grep -h -A1 ': Skipped$' "$log" | grep -v -e ': Skipped$' -e '^--$' | sed 's/^[0-9]*: /skipped: /' || true
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVORA_WERROR=ON -DRIVORA_BUILD_BENCH=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
skip_reasons build

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRIVORA_SANITIZE=ON -DRIVORA_WERROR=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize &&
    TZ=Asia/Kolkata \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j"$jobs")
skip_reasons build-sanitize

# The thread build runs the tests that use threads: the library's own on
# eight threads, and the loader, the network retriever and the tool's fetching,
# which Qt serves from threads of its own. The rest of the suite is
# single-threaded, and building it a third time would add minutes to CI.
tsan_targets=(robustness_threads_test loader_test global_test network_networkretriever_test network_queued_test
    tools_fetch_test rivora_tool)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVORA_SANITIZE_THREAD=ON -DRIVORA_WERROR=ON
cmake --build build-tsan -j"$jobs" --target "${tsan_targets[@]}"
(cd build-tsan &&
    TSAN_OPTIONS=suppressions=$PWD/../scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
    ctest --output-on-failure -j"$jobs" -R "(^|/)(Threads|Loader|NetworkRetriever|RivoraFetch)")
skip_reasons build-tsan

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not installed, fuzz targets not built"
    exit 0
fi
# The library and the targets only.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVORA_BUILD_FUZZ=ON -DRIVORA_WERROR=ON \
    -DRIVORA_BUILD_TESTS=OFF -DRIVORA_BUILD_TOOL=OFF
cmake --build build-fuzz -j"$jobs"
seeds=build-fuzz/seeds
rm -rf "$seeds" && mkdir -p "$seeds"
find tests -path '*/fixtures/*' -type f -exec cp -t "$seeds" {} +
for target in build-fuzz/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    # New inputs go to a scratch folder, never to the seeds.
    scratch=build-fuzz/corpus-$name
    rm -rf "$scratch" && mkdir -p "$scratch"
    case $name in
    fuzz_jsonfeed) dict=fuzz/json.dict ;;
    fuzz_sanitize | fuzz_discovery) dict=fuzz/html.dict ;;
    *) dict=fuzz/xml.dict ;;
    esac
    echo "fuzz: $name for ${fuzz_seconds}s"
    if ! "$target" -dict="$dict" -timeout=5 -rss_limit_mb=2048 -max_total_time="$fuzz_seconds" \
        -print_final_stats=1 -artifact_prefix=build-fuzz/"$name"- "$scratch" "$seeds" >build-fuzz/"$name".log 2>&1; then
        tail -n 60 build-fuzz/"$name".log
        echo "fuzz: $name found a fault; the input is in build-fuzz/$name-*"
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' build-fuzz/"$name".log | sed "s/^/fuzz: $name /" || true
done
