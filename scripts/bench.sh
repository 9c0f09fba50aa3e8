#!/usr/bin/env bash
# Builds the benchmarks and the tool, generates the synthetic feeds and prints
# one table: the DOM parse alone (floor) next to the whole job, per format and
# size, and beside them the tool's `rivora --json FILE` as a whole process
# against a process that only reads the file and builds the DOM (or the
# QJsonDocument), its peak beside the library's.
#
#   scripts/bench.sh [--callgrind | --threads] [benchmark flags...]
#
# Environment: BUILD_DIR (build-bench), JOBS (4), REPETITIONS (5), FRESH_RUNS
# (11), COUNTS ("1000 4000 16000"). In-process times are medians over the
# repetitions; fresh-process times are the fastest of FRESH_RUNS runs on one
# CPU, the figure least moved by other work on a shared machine. With
# --callgrind the table gives instruction counts instead (valgrind, slow but
# steady while other work loads the machine). With --threads it gives the
# throughput of the whole job on 1, 2, 4 and 8 threads instead, and the
# speed-up over one thread.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build-bench}
jobs=${JOBS:-4}
repetitions=${REPETITIONS:-5}
fresh_runs=${FRESH_RUNS:-11}
counts=${COUNTS:-1000 4000 16000}
callgrind=0
threads=0
if [ "${1:-}" = "--callgrind" ]; then
    callgrind=1
    shift
elif [ "${1:-}" = "--threads" ]; then
    threads=1
    shift
fi

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DRIVORA_BUILD_BENCH=ON \
    -DRIVORA_BUILD_TESTS=OFF -DRIVORA_BUILD_TOOL=ON >/dev/null
cmake --build "$build" -j"$jobs" --target parse_bench rivora_tool >/dev/null
tool=$build/tools/rivora

feeds=$build/feeds
stamp="$feeds/.counts"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$counts" ] || [ bench/feedgen.py -nt "$stamp" ]; then
    rm -rf "$feeds"
    # shellcheck disable=SC2086
    python3 bench/feedgen.py "$feeds" $counts >/dev/null
    echo "$counts" >"$stamp"
fi

if [ "$callgrind" = 1 ]; then
    command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
    # Library: the job's functions alone. Tool: whole processes, the tool's
    # against the floor's (start-up, reading the file and exit included).
    printf '%-8s %7s %16s %16s %8s %14s %16s %16s %10s\n' format items floor_Ir whole_Ir ratio whole_Ir/item \
        floor_proc_Ir tool_proc_Ir tool_ratio
    for format in rss2 atom rdf jsonfeed xhtml; do
        extension=xml
        [ "$format" = jsonfeed ] && extension=json
        for count in $counts; do
            file=$feeds/$format-$count.$extension
            declare -A ir=()
            for mode in floor whole; do
                function=runFloor
                [ "$mode" = whole ] && function=runWholeJob
                out=$build/callgrind.$format-$count.$mode
                if QT_HASH_SEED=0 valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*$function*" \
                    "$build/bench/parse_bench" --once "$mode" "$file" >/dev/null 2>"$out.log"; then
                    ir[$mode]=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
                else
                    ir[$mode]=0
                fi
            done
            for mode in floor_proc tool_proc; do
                out=$build/callgrind.$format-$count.$mode
                command=("$build/bench/parse_bench" --once floor "$file")
                [ "$mode" = tool_proc ] && command=("$tool" --json "$file")
                if QT_HASH_SEED=0 valgrind --tool=callgrind --callgrind-out-file="$out" "${command[@]}" \
                    >/dev/null 2>"$out.log"; then
                    ir[$mode]=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
                else
                    ir[$mode]=0
                fi
            done
            awk -v f="$format" -v n="$count" -v a="${ir[floor]}" -v b="${ir[whole]}" -v c="${ir[floor_proc]}" \
                -v d="${ir[tool_proc]}" 'BEGIN {
                printf "%-8s %7d %16.0f %16s %8s %14s %16s %16s %10s\n", f, n, a, (b > 0 ? b : "-"),
                    (a > 0 && b > 0 ? sprintf("%.3f", b / a) : "-"), (b > 0 ? sprintf("%.0f", b / n) : "-"),
                    (c > 0 ? c : "-"), (d > 0 ? d : "-"), (c > 0 && d > 0 ? sprintf("%.3f", d / c) : "-") }'
            unset ir
        done
    done
    exit 0
fi

if [ "$threads" = 1 ]; then
    json=$build/threads_bench.json
    "$build/bench/parse_bench" --feeds="$feeds" --benchmark_filter='^threads/' \
        --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_out="$json" --benchmark_out_format=json "$@" >/dev/null 2>"$build/threads_bench.log"
    python3 - "$json" "$(nproc)" <<'PY'
import json
import sys

rows = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        rows[b["threads"]] = b["items_per_second"]
print("| threads | feeds/s | speed-up | speed-up / threads |")
print("|---:|---:|---:|---:|")
for n in sorted(rows):
    up = rows[n] / rows[1]
    print("| %d | %.1f | %.2f | %.2f |" % (n, rows[n], up, up / n))
print()
print("Median of the repetitions; each thread parses the smallest feed of every format in turn and reads it "
      "whole. Cores available: %s." % sys.argv[2])
PY
    exit 0
fi

json=$build/parse_bench.json
"$build/bench/parse_bench" --feeds="$feeds" --benchmark_filter='^(floor|whole)/' \
    --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json "$@" \
    >/dev/null 2>"$build/parse_bench.log"

python3 - "$json" "$build/bench/parse_bench" "$feeds" "$fresh_runs" "$tool" <<'PY'
import json
import os
import shutil
import subprocess
import sys
import time

tool, feeds, fresh_runs, rivora = sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
# One CPU for every fresh run, so that none is moved between cores midway.
pin = ["taskset", "-c", str(os.sched_getaffinity(0).pop())] if shutil.which("taskset") else []


def fresh(mode, path):
    """Job time in nanoseconds of one run in a new process (cold heap)."""
    out = subprocess.run(pin + [tool, "--once", mode, path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return int(out.stdout.split()[3]) if out.returncode == 0 else None


def feed_path(fmt, count):
    return os.path.join(feeds, "%s-%d.%s" % (fmt, count, "json" if fmt == "jsonfeed" else "xml"))


def fresh_fastest(fmt, count):
    path = feed_path(fmt, count)
    floors, wholes = [], []
    for _ in range(fresh_runs):
        floors.append(fresh("floor", path))
        wholes.append(fresh("whole", path))
    if None in floors or None in wholes:
        return None, None
    return min(floors), min(wholes)


def process(command):
    """Wall time in nanoseconds and peak resident set in kB of one whole process."""
    start = time.perf_counter_ns()
    child = subprocess.Popen(pin + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter_ns() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    return (elapsed, usage.ru_maxrss) if child.returncode == 0 else (None, None)


def tool_fastest(fmt, count):
    """The tool's --json over the floor process, fastest of each, and the tool's peak in kB."""
    path = feed_path(fmt, count)
    floors, tools, peak = [], [], 0
    for _ in range(fresh_runs):
        floors.append(process([tool, "--once", "floor", path])[0])
        elapsed, kb = process([rivora, "--json", path])
        tools.append(elapsed)
        peak = max(peak, kb or 0)
    if None in floors or None in tools:
        return None, None
    return min(tools) / min(floors), peak

rows = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    kind, fmt, count = b["run_name"].split("/")[:3]
    rows.setdefault((fmt, int(count)), {})[kind] = b

order = {"rss2": 0, "atom": 1, "rdf": 2, "jsonfeed": 3, "xhtml": 4}
header = ("format", "items", "MB", "floor us/item", "floor MB/s", "whole us/item", "whole MB/s",
          "whole/floor", "fresh whole/floor", "us/item vs 1k", "fresh us/item vs 1k", "floor peak MB",
          "whole peak MB", "peak ratio", "tool/floor process", "tool peak MB", "tool peak/whole peak")
print("| " + " | ".join(header) + " |")
print("|" + "|".join("---" if i < 1 else "---:" for i in range(len(header))) + "|")
first = {}
first_fresh = {}
for (fmt, count) in sorted(rows, key=lambda k: (order.get(k[0], 9), k[1])):
    r = rows[(fmt, count)]
    floor, whole = r.get("floor"), r.get("whole")
    cells = [fmt, "{:,}".format(count)]
    if floor is None:
        continue
    cells.append("%.1f" % (floor["bytes_per_second"] * floor["real_time"] / 1e3 / 1e6))
    cells.append("%.1f" % (floor["per_item"] * 1e6))
    cells.append("%.1f" % (floor["bytes_per_second"] / 1e6))
    if whole is None or whole.get("error_occurred") or "ratio" not in whole:
        cells += ["-"] * 6 + ["%.0f" % floor["peak_MB"]] + ["-"] * 5
    else:
        per_item = whole["per_item"] * 1e6
        first.setdefault(fmt, per_item)
        fresh_floor, fresh_whole = fresh_fastest(fmt, count)
        if fresh_whole:
            first_fresh.setdefault(fmt, fresh_whole / count)
        cells += ["%.1f" % per_item, "%.1f" % (whole["bytes_per_second"] / 1e6), "%.2f" % whole["ratio"],
                  "%.2f" % (fresh_whole / fresh_floor) if fresh_whole else "-",
                  "%.2f" % (per_item / first[fmt]),
                  "%.2f" % (fresh_whole / count / first_fresh[fmt]) if fresh_whole else "-",
                  "%.0f" % floor["peak_MB"], "%.0f" % whole["peak_MB"], "%.2f" % whole["peak_ratio"]]
        tool_ratio, tool_peak = tool_fastest(fmt, count)
        cells += ["%.2f" % tool_ratio, "%.0f" % (tool_peak / 1024), "%.2f" % (tool_peak / 1024 / whole["peak_MB"])] \
            if tool_ratio else ["-"] * 3
    print("| " + " | ".join(cells) + " |")
print()
print("whole/floor: median over the repetitions of the whole job's time over the floor's, both timed "
      "in the same iterations of one process. fresh: fastest of %d runs each of floor and whole job, "
      "alternating, every run in a new process on one CPU. us/item vs 1k: whole-job time per item over "
      "that of the smallest file of the format. Peaks: resident set high-water mark of a fresh process "
      "doing the case once. tool: `rivora --json FILE` as a whole process over `parse_bench --once floor FILE` "
      "(start-up, reading and exit included in both), fastest of %d runs each; its peak over the whole "
      "job's." % (fresh_runs, fresh_runs))
PY
