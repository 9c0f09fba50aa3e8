#!/usr/bin/env bash
# Times `rivora --json FILE` against Debian's python3-feedparser reading the
# same fields (bench/feedparser_json.py) on the generated feeds, whole
# processes, and prints the medians and their ratio.
#
# Environment: BUILD_DIR (build-bench), JOBS (4), RUNS (3), COUNTS
# ("1000 4000 16000"), RIVORA_TOOL (a tool to use instead of building one).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build-bench}
jobs=${JOBS:-4}
runs=${RUNS:-3}
counts=${COUNTS:-1000 4000 16000}
python=/usr/bin/python3

scripts/install-deps.sh
if ! "$python" -c 'import feedparser' 2>/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: python3-feedparser"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends python3-feedparser
fi

# RIVORA_TOOL names an installed tool instead of the one built here.
tool=${RIVORA_TOOL:-}
if [ -z "$tool" ]; then
    if [ ! -f tools/CMakeLists.txt ]; then
        echo "the rivora tool (tools/) is not in this tree; set RIVORA_TOOL to an installed one" >&2
        exit 1
    fi
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DRIVORA_BUILD_BENCH=ON \
        -DRIVORA_BUILD_TESTS=OFF -DRIVORA_BUILD_TOOL=ON >/dev/null
    cmake --build "$build" -j"$jobs" --target rivora_tool >/dev/null
    tool=$(find "$build/tools" -maxdepth 2 -type f -name rivora -perm -u+x | head -n 1)
    [ -n "$tool" ] || { echo "no rivora executable under $build/tools" >&2; exit 1; }
fi

feeds=$build/compare-feeds
stamp="$feeds/.counts"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$counts" ] || [ bench/feedgen.py -nt "$stamp" ]; then
    rm -rf "$feeds"
    # shellcheck disable=SC2086
    python3 bench/feedgen.py "$feeds" $counts >/dev/null
    echo "$counts" >"$stamp"
fi

"$python" - "$tool" "$feeds" "$runs" $counts <<'PY'
import json
import os
import statistics
import subprocess
import sys
import time

tool, feeds, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
counts = [int(c) for c in sys.argv[4:]]
here = os.getcwd()
sides = {
    "rivora": lambda path: [tool, "--json", path],
    "feedparser": lambda path: ["/usr/bin/python3", os.path.join(here, "bench/feedparser_json.py"), path],
}


def timed(command, expected):
    best = []
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        best.append(time.perf_counter() - start)
        if done.returncode != 0:
            return None
    items = len(json.loads(done.stdout)["items"])
    if items != expected:
        sys.exit("%s read %d items instead of %d" % (command[0], items, expected))
    return statistics.median(best)


print("| format | items | rivora s | rivora us/item | feedparser s | feedparser us/item | feedparser/rivora |")
print("|---|---:|---:|---:|---:|---:|---:|")
for fmt in ("rss2", "atom", "rdf"):
    for count in counts:
        path = os.path.join(feeds, "%s-%d.xml" % (fmt, count))
        ours = timed(sides["rivora"](path), count)
        theirs = timed(sides["feedparser"](path), count)
        cell = lambda t: ("%.2f" % t, "%.0f" % (t / count * 1e6)) if t is not None else ("failed", "-")
        ratio = "%.1f" % (theirs / ours) if ours and theirs else "-"
        print("| %s | {:,} | %s | %s | %s | %s | %s |".format(count) % ((fmt,) + cell(ours) + cell(theirs) + (ratio,)))
print()
print("Whole processes, median of %d runs each; both print the same fields of every item as JSON." % runs)
PY
