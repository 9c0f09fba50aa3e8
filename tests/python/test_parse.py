"""rivora.parse: the neutral model, its inputs, its refusals and threads."""

import concurrent.futures
import datetime
import io
import json
import pathlib
import pickle
import subprocess

import pytest

import rivora
from conftest import CORPUS, FIXTURES, corpus_files, fixture_id

RSS = b"""<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel>
  <title>News &amp; views</title>
  <link>http://example.org/</link>
  <description>About &lt;b&gt;things&lt;/b&gt;</description>
  <item>
    <title>First</title>
    <link>http://example.org/1</link>
    <guid isPermaLink="false">item-1</guid>
    <pubDate>Tue, 02 Jan 2024 10:30:00 +0530</pubDate>
    <description>&lt;p&gt;Hello &lt;a href="/x"&gt;there&lt;/a&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;/p&gt;</description>
    <enclosure url="http://example.org/a.mp3" length="1234" type="audio/mpeg"/>
  </item>
</channel></rss>
"""


def tool_json(tool, path):
    run = subprocess.run([str(tool), "--json", str(path)], capture_output=True, check=False)
    return json.loads(run.stdout) if run.returncode == 0 else None


def as_tool_json(value):
    """The native result as the tool prints it: dates as ISO text, no diagnostics."""
    if isinstance(value, datetime.datetime):
        return value.strftime("%Y-%m-%dT%H:%M:%SZ")
    if isinstance(value, dict):
        return {k: as_tool_json(v) for k, v in value.items() if k not in ("repairs", "parse_error")}
    if isinstance(value, list):
        return [as_tool_json(v) for v in value]
    return value


def native_or_none(path):
    try:
        return rivora.parse(path)
    except rivora.ParseError:
        return None


@pytest.mark.parametrize("path", FIXTURES, ids=fixture_id)
def test_same_model_as_the_tool(tool, path):
    # Every key and value of --json, so the two cannot drift apart.
    expected = tool_json(tool, path)
    native = native_or_none(path)
    assert (native is None) == (expected is None)
    if native is not None:
        assert as_tool_json(native) == expected


def test_same_model_as_the_tool_over_the_corpus(tool):
    files = corpus_files()
    if not files:
        pytest.skip(f"no corpus at {CORPUS}")
    for path in files:
        native = native_or_none(path)
        expected = tool_json(tool, path)
        assert (None if native is None else as_tool_json(native)) == expected, path.name


def test_values_and_dates():
    feed = rivora.parse(RSS)
    assert feed["format"] == "rss2"
    # HTML-ready, like the item titles.
    assert feed["title"] == "News &amp; views"
    assert feed["description"] == "About <b>things</b>"
    assert feed["repairs"] == [] and feed["parse_error"] is None
    item = feed["items"][0]
    assert item["id"] == "item-1"
    published = item["datePublished"]
    assert published == datetime.datetime(2024, 1, 2, 5, 0, tzinfo=datetime.timezone.utc)
    assert published.utcoffset() == datetime.timedelta(0)
    # Without an update date the library gives the publication date.
    assert item["dateUpdated"] == published
    assert item["enclosures"] == [
        {"url": "http://example.org/a.mp3", "title": None, "type": "audio/mpeg", "length": 1234, "duration": 0}
    ]


def test_sanitize_and_plain():
    raw = rivora.parse(RSS)["items"][0]["description"]
    assert "<script>" in raw
    clean = rivora.parse(RSS, sanitize=True, url="https://example.org/feed")["items"][0]["description"]
    assert "script" not in clean and "alert" not in clean
    assert 'href="https://example.org/x"' in clean
    # Without a web URL there is nothing to resolve against.
    assert 'href="/x"' in rivora.parse(RSS, sanitize=True)["items"][0]["description"]
    plain = rivora.parse(RSS, plain=True)["items"][0]["description"]
    assert "<" not in plain and "Hello" in plain and "there" in plain


def test_sources(tmp_path):
    path = tmp_path / "feed.xml"
    path.write_bytes(RSS)
    expected = rivora.parse(RSS)
    for source in (str(path), path, io.BytesIO(RSS), bytearray(RSS), memoryview(RSS)):
        assert rivora.parse(source)["items"] == expected["items"], type(source)
    with open(path, "rb") as stream:
        assert rivora.parse(stream)["title"] == expected["title"]
    with pytest.raises(TypeError):
        rivora.parse(io.StringIO(RSS.decode()))
    with pytest.raises(TypeError):
        rivora.parse(42)
    with pytest.raises(FileNotFoundError):
        rivora.parse(tmp_path / "missing.xml")


BROKEN = b'<rss version="2.0"><channel><title>A & B</title><item><title>x</title></item>'


def test_recovery_diagnostics():
    feed = rivora.parse(BROKEN)
    assert feed["title"] == "A &amp; B"
    kinds = {repair["description"] for repair in feed["repairs"]}
    assert "escaped a '&' that starts no reference" in kinds
    assert all(repair["line"] == 1 and repair["column"] > 0 for repair in feed["repairs"])
    error = feed["parse_error"]
    assert error["line"] == 1 and error["column"] > 0 and error["reason"]


@pytest.mark.parametrize(
    "data, recover, outcome",
    [
        (BROKEN, False, "MalformedXml"),
        (b"<html><body>no feed</body></html>", True, "NoParserAccepted"),
        (b"", True, "MalformedXml"),
        (b"\x00\x01\x02", False, "MalformedXml"),
    ],
)
def test_refusals(data, recover, outcome):
    with pytest.raises(rivora.ParseError) as caught:
        rivora.parse(data, recover=recover)
    error = caught.value
    assert error.outcome == outcome
    assert isinstance(error, ValueError) and error.reason
    assert str(error).startswith(f"{outcome}: line {error.line}, column {error.column}: ")
    # A process pool hands errors back pickled.
    copy = pickle.loads(pickle.dumps(error))
    assert (copy.outcome, copy.line, copy.column, copy.reason) == (error.outcome, error.line, error.column, error.reason)
    if outcome == "MalformedXml" and data:
        assert error.line == 1 and error.column > 0


def test_charset_hint():
    latin1 = '<rss version="2.0"><channel><title>Caf\xe9</title></channel></rss>'.encode("latin-1")
    assert rivora.parse(latin1, charset="iso-8859-1")["title"] == "Caf\xe9"


def test_threads_give_the_results_of_one_thread():
    files = [p for p in FIXTURES if native_or_none(p) is not None] * 8
    expected = [rivora.parse(p, sanitize=True) for p in files]
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        results = list(pool.map(lambda p: rivora.parse(p, sanitize=True), files))
    assert results == expected


def test_sanitize_html_and_plain_text():
    assert rivora.sanitize_html('<p onclick="x()">a<script>b</script></p>') == "<p>a</p>"
    assert rivora.sanitize_html('<a href="/y">y</a>', "http://example.org/d/").startswith(
        '<a href="http://example.org/y"'
    )
    assert rivora.html_to_plain_text("<b>a</b> &amp; b") == "a & b"


def test_typing_files_are_shipped():
    package = pathlib.Path(rivora.__file__).parent
    assert (package / "py.typed").is_file()
    assert (package / "__init__.pyi").is_file() and (package / "feedparser.pyi").is_file()
