"""Feed servers on loopback addresses 127.0.0.2 and up, for the crawl tests
and the crawl benchmark: one asyncio loop in a thread of its own, a delay
per request, HTTP/1.1 with keep-alive and ETags, and a count of the
requests each server serves at once."""

import asyncio
import hashlib
import threading


def feed_body(host, number, items):
    entries = "".join(
        f"<item><title>{host} {number} {i}</title><guid>{host}/{number}/{i}</guid></item>" for i in range(items)
    )
    return (
        f'<?xml version="1.0"?><rss version="2.0"><channel><title>{host} {number}</title>'
        f"<link>http://{host}/</link>{entries}</channel></rss>"
    ).encode()


class FeedServers:
    """count servers at 127.0.0.2, 127.0.0.3, ...; /feed/N is a feed of
    items items, served after delay seconds."""

    def __init__(self, count, delay=0.0, items=2):
        self.delay = delay
        self.items = items
        self.hosts = [f"127.0.0.{2 + i}" for i in range(count)]
        self.active = {host: 0 for host in self.hosts}
        self.peak = {host: 0 for host in self.hosts}
        self.served = 0
        self.ports = {}
        self._loop = asyncio.new_event_loop()
        started = threading.Event()
        self._thread = threading.Thread(target=self._run, args=(started,), daemon=True)
        self._thread.start()
        started.wait()

    def url(self, host, number):
        return f"http://{host}:{self.ports[host]}/feed/{number}"

    def sources(self, per_host):
        return [self.url(host, n) for host in self.hosts for n in range(per_host)]

    def reset_counts(self):
        for host in self.hosts:
            self.peak[host] = 0
        self.served = 0

    def _run(self, started):
        asyncio.set_event_loop(self._loop)
        self._servers = []
        for host in self.hosts:
            server = self._loop.run_until_complete(
                asyncio.start_server(lambda r, w, host=host: self._serve(host, r, w), host, 0, backlog=1024)
            )
            self.ports[host] = server.sockets[0].getsockname()[1]
            self._servers.append(server)
        started.set()
        self._loop.run_forever()

    async def _serve(self, host, reader, writer):
        try:
            while True:
                head = await reader.readuntil(b"\r\n\r\n")
                lines = head.decode("latin-1").split("\r\n")
                path = lines[0].split(" ")[1]
                headers = {k.strip().lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
                self.active[host] += 1
                self.peak[host] = max(self.peak[host], self.active[host])
                try:
                    if self.delay:
                        await asyncio.sleep(self.delay)
                    await self._answer(host, path, headers, writer)
                finally:
                    self.active[host] -= 1
                    self.served += 1
        except (asyncio.IncompleteReadError, ConnectionError, IndexError):
            pass
        finally:
            writer.close()

    async def _answer(self, host, path, headers, writer):
        if path.startswith("/feed/"):
            body = feed_body(host, path[len("/feed/") :], self.items)
            etag = '"' + hashlib.sha1(body).hexdigest()[:16] + '"'
            if headers.get("if-none-match") == etag:
                status, body = "304 Not Modified", b""
            else:
                status = "200 OK"
            extra = f"ETag: {etag}\r\nContent-Type: application/rss+xml\r\n"
        else:
            status, body, extra = "404 Not Found", b"none", ""
        writer.write(f"HTTP/1.1 {status}\r\n{extra}Content-Length: {len(body)}\r\n\r\n".encode() + body)
        await writer.drain()

    def close(self):
        async def stop():
            for server in self._servers:
                server.close()
                await server.wait_closed()

        asyncio.run_coroutine_threadsafe(stop(), self._loop).result(10)
        self._loop.call_soon_threadsafe(self._loop.stop)
        self._thread.join(10)
