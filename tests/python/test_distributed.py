"""The PostgreSQL state store and rivora.distributed.crawl, over a
PostgreSQL server, a Dask LocalCluster of 3 worker processes and feed
servers on 127.0.0.2 and up, all started here and stopped at the end."""

import collections
import json
import os
import signal
import subprocess
import sys
import threading
import time

import pytest

import rivora
from conftest import BUILD
from feedservers import FeedServers

distributed = pytest.importorskip("distributed")
import rivora.distributed  # noqa: E402  (needs dask)

HOSTS = 4
FEEDS = 8


@pytest.fixture(scope="module")
def servers():
    servers = FeedServers(HOSTS, delay=0.05)
    yield servers
    servers.close()


@pytest.fixture(scope="module")
def cluster():
    # The workers are processes of their own: they find the package as we do.
    os.environ["PYTHONPATH"] = os.pathsep.join(filter(None, [str(BUILD / "python"), os.environ.get("PYTHONPATH")]))
    with distributed.LocalCluster(
        n_workers=3, threads_per_worker=1, processes=True, dashboard_address=":0", silence_logs=40
    ) as cluster, distributed.Client(cluster) as client:
        yield client


def new_items(results):
    return sorted(item["id"] for r in results if r["feed"] for item in r["feed"]["items"] if item["state"] == "new")


def every_item(servers, sources):
    return sorted(f"{s.split('/')[2].split(':')[0]}/{s.rsplit('/', 1)[1]}/{i}" for s in sources for i in range(servers.items))


def test_tool_and_fetch_over_postgresql(servers, postgres, tool, tmp_path):
    database = postgres.database("single")
    sources = servers.sources(2)[:3]
    run = subprocess.run([str(tool), "--jsonl", "--cache", database, "--new", *sources], capture_output=True, text=True)
    assert run.returncode == 0 and run.stderr == ""
    first = [json.loads(line) for line in run.stdout.splitlines()]
    assert sorted(new_items(first)) == every_item(servers, sources)
    # The state is the tool's and rivora.fetch's alike: nothing new, 304s.
    again = list(rivora.fetch(sources, cache=database, new=True))
    assert [r["outcome"] for r in again] == ["NotModified"] * 3
    rows = postgres.query("single", "SELECT count(*), count(lease_owner) FROM sources")
    assert rows == ["3|0"]
    # A database URL that names no server is refused at once.
    with pytest.raises(ValueError, match="cannot connect"):
        rivora.fetch(sources, cache=f"postgresql://rivora@127.0.0.1:{postgres.port + 1}/none")


def test_a_source_is_fetched_by_one_fetcher_at_a_time(servers, postgres):
    database = postgres.database("leases")
    source = servers.sources(1)[:1]
    results = []

    def fetch():
        results.extend(rivora.fetch(source, cache=database, new=True))

    threads = [threading.Thread(target=fetch) for _ in range(3)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    # One fetched it; the others waited for its commit and were answered 304.
    assert sorted(r["outcome"] for r in results) == ["NotModified", "NotModified", "Success"]
    assert new_items(results) == every_item(servers, source)


def test_a_run_again_gives_what_it_gave(servers, postgres):
    database = postgres.database("again")
    sources = servers.sources(3)
    first = sorted(rivora._fetch(sources, cache=database, new=True, run="crawl/0"), key=lambda r: r["source"])
    served = servers.served
    again = sorted(rivora._fetch(sources, cache=database, new=True, run="crawl/0"), key=lambda r: r["source"])
    assert again == first and servers.served == served
    assert new_items(first) == every_item(servers, sources)
    # Another run over the same state finds nothing new.
    other = list(rivora._fetch(sources, cache=database, new=True, run="crawl/1"))
    assert {r["outcome"] for r in other} == {"NotModified"}
    with pytest.raises(ValueError, match="PostgreSQL"):
        rivora._fetch(sources, run="crawl/0")


def crawl_sources(servers):
    return servers.sources(FEEDS)


def test_every_source_once_and_the_per_host_limit_cluster_wide(servers, postgres, cluster):
    database = postgres.database("crawl")
    sources = crawl_sources(servers)
    servers.reset_counts()
    results = rivora.distributed.crawl(sources, client=cluster, cache=database, new=True, per_host=2).compute()
    assert sorted(r["source"] for r in results) == sorted(sources)
    assert all(r["outcome"] == "Success" for r in results)
    assert new_items(results) == every_item(servers, sources)
    assert max(servers.peak.values()) == 2
    # Without a cache too, and in more partitions than hosts.
    servers.reset_counts()
    results = rivora.distributed.crawl(sources, client=cluster, partitions=50, per_host=1).compute()
    assert sorted(r["source"] for r in results) == sorted(sources)
    assert max(servers.peak.values()) == 1


def test_a_worker_killed_mid_crawl(servers, postgres, cluster):
    # Short leases: the dead worker's sources are taken over soon.
    undisturbed = postgres.database("undisturbed")
    killed = postgres.database("killed") + "?lease=1"
    sources = crawl_sources(servers)
    expected = rivora.distributed.crawl(sources, client=cluster, cache=undisturbed, new=True).compute()
    servers.delay = 0.2
    try:
        servers.reset_counts()
        pids = cluster.run(os.getpid)
        future = cluster.compute(rivora.distributed.crawl(sources, client=cluster, cache=killed, new=True))
        deadline = time.monotonic() + 30
        while servers.served < 4 and time.monotonic() < deadline:
            time.sleep(0.02)
        busy = [address for address, keys in cluster.processing().items() if keys]
        os.kill(pids[busy[0]], signal.SIGKILL)
        results = future.result(timeout=120)
        # The nanny started another worker in its place.
        assert pids[busy[0]] not in cluster.run(os.getpid).values()
    finally:
        servers.delay = 0.05
    assert collections.Counter(r["source"] for r in results) == collections.Counter(sources)
    assert new_items(results) == new_items(expected) == every_item(servers, sources)


def test_two_crawls_at_once_over_one_database(servers, postgres, cluster):
    database = postgres.database("twice")
    sources = crawl_sources(servers)
    bags = [rivora.distributed.crawl(sources, client=cluster, cache=database, new=True) for _ in range(2)]
    first, second = cluster.gather(cluster.compute(bags))
    for results in (first, second):
        assert sorted(r["source"] for r in results) == sorted(sources)
    # Each item is new to exactly one of them.
    assert sorted(new_items(first) + new_items(second)) == every_item(servers, sources)


def test_partitions_keep_hosts_together():
    sources = [f"http://h{i % 3}.example/{i}" for i in range(10)] + ["not a url"]
    parts = rivora.distributed.partition(sources, 2)
    assert sorted(s for part in parts for s in part) == sorted(sources)
    hosts = [{rivora.distributed._host(s) for s in part} for part in parts]
    assert all(not (a & b) for i, a in enumerate(hosts) for b in hosts[i + 1 :])
    assert parts == rivora.distributed.partition(list(sources), 2)


def test_the_example_crawls_an_opml_list(servers, postgres, cluster, tmp_path):
    from conftest import ROOT

    sources = servers.sources(3)
    outlines = "".join(f'<outline text="{i}" xmlUrl="{url}"/>' for i, url in enumerate(sources))
    opml = tmp_path / "list.opml"
    opml.write_text(f'<opml version="2.0"><body><outline text="all">{outlines}</outline></body></opml>')
    out = tmp_path / "out.jsonl"
    command = [
        sys.executable,
        str(ROOT / "examples" / "crawl_opml.py"),
        cluster.scheduler.address,
        str(opml),
        str(out),
        "--cache",
        postgres.database("example"),
        "--new",
    ]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    lines = [json.loads(line) for line in out.read_text().splitlines()]
    assert sorted(r["source"] for r in lines) == sorted(sources)
    assert new_items(lines) == every_item(servers, sources)
