#!/usr/bin/env bash
# Builds the fuzz targets (clang, with ASan and UBSan) in build-fuzz and runs
# one of them with leak detection.
#
#   scripts/fuzz.sh TARGET [SECONDS]           open-ended, for SECONDS or until stopped
#   scripts/fuzz.sh --runs=N --seed=S TARGET   N inputs from seed S: the same inputs and
#                                              verdict on every run of one tree (CI)
#
# TARGET is a name from fuzz/CMakeLists.txt (fuzz_jsonfeed, ...). The seeds
# are the test fixtures and fuzz/regressions/TARGET/. An open-ended run keeps
# what it finds in build-fuzz/corpus-TARGET/ for the next one; a fixed run
# starts from nothing. A fault's input is written to build-fuzz/TARGET-*;
# once it is fixed, add it to fuzz/regressions/TARGET/, which ctest replays.
# Environment: JOBS (4), the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=""
seed=""
while [ $# -gt 0 ]; do
    case $1 in
    --runs=*) runs=${1#--runs=} ;;
    --seed=*) seed=${1#--seed=} ;;
    -*) echo "unknown option $1" >&2 && exit 2 ;;
    *) break ;;
    esac
    shift
done
usage() {
    sed -n '2,15s/^# \{0,1\}//p' "$0" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
# A fixed run takes both options and no SECONDS.
if [ -n "$runs$seed" ] && { [ -z "$runs" ] || [ -z "$seed" ] || [ $# -ne 1 ]; }; then
    usage
fi
name=$1
seconds=${2:-0}

build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
    # The library and the targets only.
    CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVORA_BUILD_FUZZ=ON \
        -DRIVORA_WERROR=ON -DRIVORA_BUILD_TESTS=OFF -DRIVORA_BUILD_TOOL=OFF >/dev/null
fi
cmake --build "$build" -j"${JOBS:-4}" --target "$name" >/dev/null
target=$build/fuzz/$name

case $name in
fuzz_jsonfeed) dict=fuzz/json.dict ;;
fuzz_sanitize | fuzz_discovery) dict=fuzz/html.dict ;;
*) dict=fuzz/xml.dict ;;
esac
# Relative paths in a fixed order: libFuzzer orders the seeds by size, then
# by path, and a fixed run must read them alike in every clone.
seeds=()
while IFS= read -r dir; do seeds+=("$dir"); done < <(find tests -type d -name fixtures | LC_ALL=C sort)
[ -d "fuzz/regressions/$name" ] && seeds+=("fuzz/regressions/$name")

# New inputs go to the first folder, never to the seeds.
corpus=$build/corpus-$name
options=(-dict="$dict" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/$name-")
if [ -n "$runs" ]; then
    corpus=$build/scratch-$name
    rm -rf "$corpus"
    # Qt's hashes are seeded too, so that coverage, and with it the inputs
    # kept, repeats.
    export QT_HASH_SEED=0
    options+=(-seed="$seed" -runs="$runs" -reload=0)
else
    options+=(-max_total_time="$seconds")
fi
mkdir -p "$corpus"
run=()
# Without address randomisation, code that orders or hashes pointers takes
# the same paths in every fixed run too.
if [ -n "$runs" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
    run=(setarch "$(uname -m)" -R)
fi
ASAN_OPTIONS=detect_leaks=1:${ASAN_OPTIONS:-} "${run[@]}" "$target" "${options[@]}" "$corpus" "${seeds[@]}"
