#!/usr/bin/python3
"""The Python package against Debian's feedparser, in one process, over the
real feeds of the corpus held in memory: rivora.feedparser.parse and
feedparser.parse, the native rivora.parse, and a pool of 8 threads against
one thread.

usage: PYTHONPATH=build/python bench/python_parse.py [--rounds N] [--corpus DIR]
Prints the best of N rounds (seconds for the whole set) and the ratios.
"""

import argparse
import concurrent.futures
import os
import pathlib
import time
import warnings

import feedparser

import rivora
import rivora.feedparser


def best(rounds, run):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times)


def native(data):
    try:
        return rivora.parse(data)
    except rivora.ParseError:
        return None


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--corpus", default=str(here.parents[1] / "shared" / "corpus" / "real"))
    parser.add_argument("--threads", type=int, default=8)
    args = parser.parse_args()
    files = sorted(p for p in pathlib.Path(args.corpus).iterdir() if p.is_file())
    feeds = [p.read_bytes() for p in files]
    size = sum(len(f) for f in feeds)
    print(f"{len(feeds)} files, {size / 1e6:.1f} MB, best of {args.rounds} rounds, {os.cpu_count()} CPUs")

    warnings.simplefilter("ignore")
    results = {}
    # The pool sees the set several times over, so that each thread has work.
    pool_set = feeds * args.threads
    with concurrent.futures.ThreadPoolExecutor(args.threads) as pool:
        runs = [
            ("feedparser.parse", lambda: [feedparser.parse(f) for f in feeds]),
            ("rivora.feedparser.parse", lambda: [rivora.feedparser.parse(f) for f in feeds]),
            ("rivora.parse", lambda: [native(f) for f in feeds]),
            ("rivora.parse, 1 thread, set x threads", lambda: [native(f) for f in pool_set]),
            (f"rivora.parse, {args.threads} threads, set x threads", lambda: list(pool.map(native, pool_set))),
            ("rivora.feedparser.parse, 1 thread, set x threads",
             lambda: [rivora.feedparser.parse(f) for f in pool_set]),
            (f"rivora.feedparser.parse, {args.threads} threads, set x threads",
             lambda: list(pool.map(rivora.feedparser.parse, pool_set))),
        ]
        for name, run in runs:
            results[name] = best(args.rounds, run)
            print(f"{name:52} {results[name] * 1000:9.1f} ms")

    reference = results["feedparser.parse"]
    print()
    print(f"feedparser / rivora.feedparser:        {reference / results['rivora.feedparser.parse']:6.1f}x")
    print(f"feedparser / rivora.parse:             {reference / results['rivora.parse']:6.1f}x")
    for api in ("rivora.parse", "rivora.feedparser.parse"):
        one = results[f"{api}, 1 thread, set x threads"]
        many = results[f"{api}, {args.threads} threads, set x threads"]
        print(f"{api}: {args.threads} threads against 1:  {one / many:6.1f}x")


if __name__ == "__main__":
    main()
