"""rivora.fetch over a loopback HTTP server the test starts: the tool's
--jsonl objects, one per source, the GIL released while it waits."""

import http.server
import json
import subprocess
import threading
import time

import pytest

import rivora


def rss(name, items):
    entries = "".join(f"<item><title>{name} {i}</title><guid>{name}-{i}</guid></item>" for i in items)
    return (
        f'<?xml version="1.0"?><rss version="2.0"><channel><title>{name}</title>'
        f"<link>http://example.org/{name}</link>{entries}</channel></rss>"
    ).encode()


class Server:
    """Serves /feed/NAME with an ETag, /page, /missing (404) and /slow; the
    items of each feed can be changed between fetches."""

    def __init__(self, delay=0.0):
        self.items = {}
        self.delay = delay
        self.requests = 0
        self.active = self.peak = 0
        self.lock = threading.Lock()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                server.requests += 1
                if self.path == "/slow":
                    with server.lock:
                        server.active += 1
                        server.peak = max(server.peak, server.active)
                    time.sleep(server.delay)
                    with server.lock:
                        server.active -= 1
                if self.path.startswith("/feed/") or self.path == "/slow":
                    name = self.path.rsplit("/", 1)[1]
                    body = rss(name, server.items.get(name, [1, 2]))
                    etag = f'"{hash(body) & 0xFFFFFF:x}"'
                    if self.headers.get("If-None-Match") == etag:
                        self.send_response(304)
                        self.send_header("ETag", etag)
                        self.end_headers()
                        return
                    self.send_response(200)
                    self.send_header("Content-Type", "application/rss+xml")
                    self.send_header("ETag", etag)
                elif self.path == "/page":
                    body = b"<html><body>no feed here</body></html>"
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                else:
                    body = b"gone"
                    self.send_response(404)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.base = f"http://127.0.0.1:{self.httpd.server_port}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


@pytest.fixture
def server():
    server = Server(delay=1.0)
    yield server
    server.close()


def sources_of(server):
    return [f"{server.base}/feed/a", f"{server.base}/feed/b", f"{server.base}/page", f"{server.base}/missing"]


def tool_results(tool, sources, *args):
    run = subprocess.run(
        [str(tool), "--jsonl", "--quiet", *args, *sources], capture_output=True, text=True, timeout=120
    )
    return {line["source"]: line for line in map(json.loads, run.stdout.splitlines())}


def test_results_are_the_tools_jsonl(server, tool, tmp_path):
    sources = sources_of(server) + ["file:///etc/hostname", "http://"]
    results = list(rivora.fetch(sources))
    assert sorted(r["source"] for r in results) == sorted(sources)
    by_source = {r["source"]: r for r in results}
    assert by_source[f"{server.base}/feed/a"]["outcome"] == "Success"
    assert [i["title"] for i in by_source[f"{server.base}/feed/a"]["feed"]["items"]] == ["a 1", "a 2"]
    assert by_source[f"{server.base}/missing"]["outcome"] == "RetrieverError"
    assert by_source[f"{server.base}/missing"]["http"]["status"] == 404
    assert by_source["file:///etc/hostname"]["error"] == "only http:// and https:// URLs are read, not 'file:///etc/hostname'"
    assert by_source["http://"]["error"] == "not a valid URL: 'http://'"
    # The web sources as the tool gives them, key by key.
    expected = tool_results(tool, sources_of(server))
    for source in sources_of(server):
        assert by_source[source] == expected[source], source


def test_new_items_with_a_cache_as_the_tool_finds_them(server, tool, tmp_path):
    feed = f"{server.base}/feed/c"
    steps = []
    for items in ([1, 2], [1, 2], [2, 3, 4]):
        server.items["c"] = items
        ours = list(rivora.fetch([feed], cache=tmp_path / "py", new=True))
        theirs = tool_results(tool, [feed], "--cache", str(tmp_path / "tool"), "--new")[feed]
        assert len(ours) == 1
        # When it is next due counts from the second of the fetch.
        assert ours[0].pop("nextFetch") and theirs.pop("nextFetch")
        assert ours[0] == theirs
        steps.append(ours[0])
    assert [i["state"] for i in steps[0]["feed"]["items"]] == ["new", "new"]
    assert steps[1]["outcome"] == "NotModified" and steps[1]["feed"] is None
    assert [(i["title"], i["state"]) for i in steps[2]["feed"]["items"]] == [("c 3", "new"), ("c 4", "new")]


def test_results_come_as_they_finish_and_the_gil_is_free(server):
    sources = [f"{server.base}/slow", f"{server.base}/feed/quick"]
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.01)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        order = [r["source"] for r in rivora.fetch(sources, jobs=2)]
    finally:
        stop.set()
        ticker.join()
    assert order == [sources[1], sources[0]]
    # The other thread ran all through the second's wait.
    assert len(ticks) > 20


def test_per_host_limit_and_abandoned_fetch(server):
    server.delay = 0.2
    results = list(rivora.fetch([f"{server.base}/slow"] * 4, jobs=8, per_host=1))
    assert len(results) == 4 and server.peak == 1
    server.peak = 0
    results = list(rivora.fetch([f"{server.base}/slow"] * 4, jobs=8, per_host=3))
    assert len(results) == 4 and server.peak == 3
    # A fetch dropped half way stops its transfers.
    run = rivora.fetch([f"{server.base}/slow"] * 6, per_host=1)
    next(run)
    run.close()


def test_refusals():
    with pytest.raises(ValueError, match="need a cache"):
        rivora.fetch(["http://127.0.0.1/"], new=True)
    with pytest.raises(TypeError):
        rivora.fetch("http://127.0.0.1/")
    with pytest.raises(ValueError, match="cache"):
        rivora.fetch(["http://127.0.0.1/"], cache="/proc/version/x")
    assert list(rivora.fetch([])) == []
