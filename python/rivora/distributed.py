"""Crawling many sources on a Dask distributed cluster.

``crawl`` splits the sources into partitions by host, so that all of a
host's sources are fetched by one task and the per-host limit holds across
the whole cluster, and runs ``rivora.fetch`` over each partition on the
workers. With a PostgreSQL cache the workers share the state; a task that
is run again (its worker was lost) gives the results its first run gave or
would have given: each source's result is recorded in the transaction of
its state, and a source already recorded is not fetched again.
"""

import urllib.parse
import uuid

import dask.bag

from . import _fetch

__all__ = ["crawl", "partition"]


def _host(source):
    try:
        return (urllib.parse.urlsplit(source).hostname or "").lower()
    except ValueError:
        return ""


def partition(sources, partitions):
    """The sources in at most partitions lists, every host's sources in one,
    the largest hosts spread first; the same sources give the same lists."""
    hosts = {}
    for source in sources:
        hosts.setdefault(_host(source), []).append(source)
    parts = [[] for _ in range(max(1, min(partitions, len(hosts))))]
    for _, members in sorted(hosts.items(), key=lambda item: (-len(item[1]), item[0])):
        min(parts, key=len).extend(members)
    return [part for part in parts if part]


def _is_database(cache):
    return isinstance(cache, str) and cache.lower().startswith(("postgresql://", "postgres://"))


def _fetch_partition(sources, run, jobs, per_host, cache, new, due, timeout):
    return list(_fetch(sources, jobs=jobs, per_host=per_host, cache=cache, new=new, due=due, timeout=timeout, run=run))


def crawl(sources, *, client, partitions=None, jobs=8, per_host=2, cache=None, new=False, due=False, timeout=30):
    """A Dask bag of one result per source, the objects of ``rivora.fetch``.

    client is the ``distributed.Client`` of the cluster; partitions the
    number of tasks (by default four per worker thread, at most one per
    host). cache is best a PostgreSQL database URL the workers reach
    (postgresql://USER@HOST:PORT/DB): only with one is a task that is run
    again sure to give the same results. Nothing runs until the bag is
    computed (``to_textfiles``, ``compute``, ``to_dataframe``).
    """
    sources = list(sources)
    if (new or due) and cache is None:
        raise ValueError("new and due need a cache")
    if partitions is None:
        threads = sum(client.nthreads().values()) or 1
        partitions = 4 * threads
    if partitions < 1:
        raise ValueError("partitions must be at least 1")
    parts = partition(sources, partitions)
    # Each crawl records its results under names of its own.
    crawl_id = uuid.uuid4().hex if _is_database(cache) else None
    tasks = []
    for index, part in enumerate(parts):
        run = f"{crawl_id}/{index}" if crawl_id else None
        task = dask.delayed(_fetch_partition, pure=False, name=f"rivora-crawl-{crawl_id or uuid.uuid4().hex}-{index}")
        tasks.append(task(part, run, jobs, per_host, cache, new, due, timeout))
    if not tasks:
        return dask.bag.from_sequence([], npartitions=1)
    return dask.bag.from_delayed(tasks)
