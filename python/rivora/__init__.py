"""Rivora: news feeds (RSS 0.90 to 2.0, RDF, Atom, JSON Feed) read into one
model, with recovery of broken feeds and an HTML sanitiser.

``rivora.parse`` gives the library's format-neutral model as plain Python
values; ``rivora.feedparser`` gives feedparser's result shape. The GIL is
released while the library parses, sanitises or fetches, so threads parse at
once. ``rivora.fetch`` fetches many sources at once, as the tool does.
"""

import json
import os

from . import _rivora

__all__ = ["ParseError", "parse", "fetch", "sanitize_html", "html_to_plain_text"]


class ParseError(ValueError):
    """A document the library refused.

    ``outcome`` is the outcome's name ("MalformedXml", "NoParserAccepted",
    "InvalidDocument"), ``line`` and ``column`` where the XML parser
    stopped (0 when it did not), ``reason`` why.
    """

    def __init__(self, outcome, line, column, reason):
        # The four arguments as args, so that the error pickles (to another process).
        super().__init__(outcome, line, column, reason)
        self.outcome = outcome
        self.line = line
        self.column = column
        self.reason = reason

    def __str__(self):
        return f"{self.outcome}: line {self.line}, column {self.column}: {self.reason}"


def _read(source):
    """The bytes of source and, for a path, the path."""
    if isinstance(source, (bytes, bytearray, memoryview)):
        return bytes(source), None
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        if isinstance(path, bytes):
            path = os.fsdecode(path)
        with open(path, "rb") as stream:
            return stream.read(), path
    read = getattr(source, "read", None)
    if read is None:
        raise TypeError(f"expected bytes, a path or a binary file object, not {type(source).__name__}")
    data = read()
    if isinstance(data, str):
        raise TypeError("the file object must be opened in binary mode")
    return bytes(data), None


def _web(url):
    return url is not None and url.lower().startswith(("http://", "https://"))


def _call(data, url, recover, charset, sanitize, base, plain, compat):
    result = _rivora.parse(data, url, recover, charset, sanitize, base, plain, compat)
    if isinstance(result, tuple):
        raise ParseError(*result)
    return result


def parse(source, *, url=None, recover=True, charset=None, sanitize=False, plain=False):
    """Parses a feed into the format-neutral model.

    source is bytes, a path (str or os.PathLike) or a binary file object.
    url is where the bytes came from; with sanitize, relative URLs in the
    HTML fields resolve against it when it is a web URL. recover repairs
    broken XML; charset is the charset the bytes were served with. plain
    gives the HTML fields as plain text.

    The result has the keys of the command-line tool's --json, dates as
    timezone-aware datetime in UTC, plus "repairs" (what recovery mended,
    each with kind, description, line and column) and "parse_error" (why
    the bytes did not parse as they stand, with line and column, or None).
    Raises ParseError when the document is refused.
    """
    data, path = _read(source)
    if url is None and path is not None:
        url = path
    return _call(data, url, recover, charset, sanitize, url if _web(url) else None, plain, False)


def sanitize_html(html, base_url=None):
    """html with only safe markup left, relative URLs resolved against base_url."""
    return _rivora.sanitize_html(html, base_url)


def html_to_plain_text(html):
    """The text of html, markup and entity references resolved."""
    return _rivora.html_to_plain_text(html)


def fetch(sources, *, jobs=8, per_host=2, cache=None, new=False, due=False, timeout=30):
    """Fetches http and https sources at once, yielding one result per source
    as it finishes: the objects of the tool's --jsonl as Python values
    ("source", "outcome", "error", "discovered", "feed", "warnings",
    "http", "nextFetch", "movedTo").

    At most jobs transfers run at once, at most per_host to one host;
    timeout is in seconds per transfer. cache is the state database's
    folder or a PostgreSQL database URL (postgresql://USER@HOST:PORT/DB,
    shared by many fetchers), as the tool's --cache: with it requests are
    conditional, and new keeps only the new and updated items of each feed,
    due skips the sources not yet due. The fetch starts at once; the GIL is released while
    it waits. Raises ValueError when the cache cannot be opened.
    """
    return _fetch(sources, jobs=jobs, per_host=per_host, cache=cache, new=new, due=due, timeout=timeout)


def _fetch(sources, *, jobs=8, per_host=2, cache=None, new=False, due=False, timeout=30, run=None):
    if isinstance(sources, (str, bytes)):
        raise TypeError("sources must be a list of URLs, not a single one")
    sources = [os.fspath(source) if isinstance(source, os.PathLike) else source for source in sources]
    if not all(isinstance(source, str) for source in sources):
        raise TypeError("every source must be a str URL")
    if jobs < 1 or per_host < 1:
        raise ValueError("jobs and per_host must be at least 1")
    if timeout <= 0:
        raise ValueError("timeout must be positive")
    if (new or due) and cache is None:
        raise ValueError("new and due need a cache")
    if not hasattr(_rivora, "fetch"):
        raise RuntimeError("this build of rivora has no network library")
    # run: see rivora.distributed.
    results = _rivora.fetch(
        sources, jobs, per_host, None if cache is None else os.fspath(cache), new, due, timeout, run
    )
    return _results(results)


def _results(run):
    try:
        for data in run:
            yield json.loads(data)
    finally:
        run.close()
