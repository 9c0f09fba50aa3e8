#!/usr/bin/env bash
# Builds and runs the whole suite twice, a normal build (with the
# benchmarks), a build with AddressSanitizer and UndefinedBehaviorSanitizer
# under a non-UTC time zone, and a build with ThreadSanitizer of the tests
# that use threads (Qt itself is not instrumented; see scripts/tsan.supp); all
# treat warnings as errors.
# Where clang is installed, it then builds the fuzz targets and runs each on a
# fixed number of inputs from a fixed seed (scripts/fuzz.sh): the same work on
# every run whatever the machine's speed, and the same inputs wherever a
# target's coverage repeats from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

# Formatting is held to .clang-format (the version Debian ships); the entity
# table is generated.
git ls-files -z '*.cpp' '*.h' | grep -zv 'entities_table_p\.h$' | xargs -0 clang-format --dry-run -Werror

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
# which hand results between threads and look up host names on threads of
# their own. The rest of the suite is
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
# Inputs per target: about 20 seconds each on CI's machine. A new target
# needs a line here.
fuzz_seed=1
fuzz_runs=(fuzz_atom:150000 fuzz_discovery:50000 fuzz_http:55000 fuzz_jsonfeed:550000 fuzz_loader:55000 fuzz_parse:120000
    fuzz_rdf:170000 fuzz_recovery:40000 fuzz_rss2:180000 fuzz_sanitize:80000 fuzz_subscriptions:40000 fuzz_url:1400000)
# The library and the targets only.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVORA_BUILD_FUZZ=ON -DRIVORA_WERROR=ON \
    -DRIVORA_BUILD_TESTS=OFF -DRIVORA_BUILD_TOOL=OFF
cmake --build build-fuzz -j"$jobs"
for target in build-fuzz/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    runs=""
    for entry in "${fuzz_runs[@]}"; do
        if [ "${entry%%:*}" = "$name" ]; then runs=${entry#*:}; fi
    done
    if [ -z "$runs" ]; then
        echo "fuzz: $name has no number of runs in scripts/test.sh"
        exit 1
    fi
    echo "fuzz: $name, $runs inputs from seed $fuzz_seed"
    if ! scripts/fuzz.sh --runs="$runs" --seed="$fuzz_seed" "$name" >build-fuzz/"$name".log 2>&1; then
        tail -n 60 build-fuzz/"$name".log
        echo "fuzz: $name found a fault; the input is in build-fuzz/$name-*"
        exit 1
    fi
    grep -E '^stat::(number_of_executed_units|new_units_added)' build-fuzz/"$name".log | sed "s/^/fuzz: $name /" || true
done
