"""Crawl throughput on a Dask LocalCluster: loopback feed servers with a
latency per request, crawled on 1 and on 3 local workers, feeds per second
and the speed-up.

    PYTHONPATH=build/python /usr/bin/python3 bench/crawl.py [--sources 20000] [--latency 0.05] [--postgres]

With --postgres the crawls keep their state (new=True) in a PostgreSQL
server the benchmark starts, a new database for each. The servers run in a process of their own, so that serving does not take
the driver's time. Each worker has one thread and runs one partition at a
time with rivora.fetch's jobs transfers.
"""

import argparse
import multiprocessing
import os
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "python"))


def serve(hosts, latency, pipe):
    from feedservers import FeedServers

    servers = FeedServers(hosts, delay=latency)
    pipe.send(servers.ports)
    pipe.recv()
    servers.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", type=int, default=20000)
    parser.add_argument("--hosts", type=int, default=100)
    parser.add_argument("--latency", type=float, default=0.05, help="seconds per request")
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--workers", type=int, nargs="+", default=[1, 3])
    parser.add_argument("--postgres", action="store_true", help="state in a PostgreSQL server started here")
    args = parser.parse_args()
    postgres = None
    if args.postgres:
        import pgserver

        if pgserver.missing():
            sys.exit(pgserver.missing())
        postgres = pgserver.Postgres()

    import distributed

    import rivora.distributed

    here, child = multiprocessing.Pipe()
    server = multiprocessing.Process(target=serve, args=(args.hosts, args.latency, child), daemon=True)
    server.start()
    ports = here.recv()
    hosts = sorted(ports)
    sources = [
        f"http://{hosts[i % len(hosts)]}:{ports[hosts[i % len(hosts)]]}/feed/{i}" for i in range(args.sources)
    ]
    print(
        f"{args.sources} sources on {len(hosts)} hosts, {args.latency * 1000:.0f} ms a request, jobs={args.jobs}, "
        + ("state in PostgreSQL" if postgres else "no cache")
    )
    rates = {}
    try:
        for workers in args.workers:
            with distributed.LocalCluster(
                n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=":0", silence_logs=40
            ) as cluster, distributed.Client(cluster) as client:
                cache = postgres.database(f"bench{workers}") if postgres else None
                start = time.monotonic()
                results = rivora.distributed.crawl(
                    sources, client=client, jobs=args.jobs, cache=cache, new=cache is not None
                ).compute()
                elapsed = time.monotonic() - start
            ok = sum(r["outcome"] == "Success" for r in results)
            rates[workers] = len(results) / elapsed
            print(f"{workers} worker(s): {len(results)} results ({ok} Success) in {elapsed:.1f} s, "
                  f"{rates[workers]:.0f} feeds/s")
    finally:
        here.send("stop")
        server.join(30)
        if postgres:
            postgres.stop()
    if len(rates) > 1:
        base = rates[min(rates)]
        for workers, rate in sorted(rates.items()):
            print(f"speed-up with {workers}: {rate / base:.2f}x")


if __name__ == "__main__":
    os.environ.setdefault("PYTHONPATH", str(pathlib.Path(__file__).resolve().parents[1] / "build" / "python"))
    sys.path.insert(0, os.environ["PYTHONPATH"].split(os.pathsep)[0])
    main()
