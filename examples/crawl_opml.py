"""Crawls the feeds of an OPML subscription list on a Dask cluster and
writes one JSON line per feed, as `rivora --jsonl` does.

    /usr/bin/python3 examples/crawl_opml.py SCHEDULER subscriptions.opml out.jsonl \
        [--cache postgresql://USER@HOST:PORT/DB] [--new]

SCHEDULER is the scheduler's address (tcp://HOST:8786), or "local" for a
cluster of this machine's cores. Every worker needs the rivora package and
reaches the feeds and the database; the results come back to this program,
which writes them as partitions finish.
"""

import argparse
import json
import sys
import xml.etree.ElementTree as ElementTree

import distributed

import rivora.distributed


def feeds_of(path):
    """The xmlUrl of every outline, nested ones too, each once."""
    seen = []
    for outline in ElementTree.parse(path).iter("outline"):
        url = outline.get("xmlUrl")
        if url and url not in seen:
            seen.append(url)
    return seen


def main():
    parser = argparse.ArgumentParser(description="Crawl an OPML list on a Dask cluster into JSON Lines")
    parser.add_argument("scheduler")
    parser.add_argument("opml")
    parser.add_argument("output")
    parser.add_argument("--cache", help="postgresql://USER@HOST:PORT/DB, shared by the workers")
    parser.add_argument("--new", action="store_true", help="only the new and updated items (needs --cache)")
    parser.add_argument("--jobs", type=int, default=8, help="transfers at once in each task")
    args = parser.parse_args()

    sources = feeds_of(args.opml)
    if args.scheduler == "local":
        client = distributed.Client(distributed.LocalCluster(threads_per_worker=1, dashboard_address=":0"))
    else:
        client = distributed.Client(args.scheduler)
    with client:
        bag = rivora.distributed.crawl(sources, client=client, cache=args.cache, new=args.new, jobs=args.jobs)
        failed = 0
        with open(args.output, "w", encoding="utf-8") as out:
            # Partition by partition as they finish, not all at the end.
            for future in distributed.as_completed(client.compute(bag.to_delayed())):
                for result in future.result():
                    out.write(json.dumps(result, ensure_ascii=False, sort_keys=False) + "\n")
                    failed += result["outcome"] not in ("Success", "NotModified", "NotDue", "Deferred")
    print(f"{len(sources)} feeds, {failed} failed", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
