"""rivora.feedparser against Debian's feedparser and on its own terms."""

import calendar
import concurrent.futures
import datetime
import http.server
import io
import threading
import time
import warnings

import pytest

import rivora.feedparser as compatible
from compare import ENTRY_KEYS, FEED_KEYS, compare_files
from conftest import FIXTURES, corpus_files

reference = pytest.importorskip("feedparser")

# feedparser 6.0 reads no JSON Feed: those fixtures have nothing to agree with.
XML_FIXTURES = [p for p in FIXTURES if p.suffix != ".json"]

# The least share of values that agree with feedparser, per key. The
# differences that remain are listed, with their reasons, in the README's
# Python section; a change that loses agreement fails here.
FLOORS = {"version": 0.99, "bozo": 0.96, "entries": 0.96, "feed.title": 0.97, "feed.link": 0.93, "feed.id": 0.99,
          "feed.published_parsed": 0.99, "feed.updated_parsed": 0.98, "feed.author": 0.92, "feed.tags": 0.93,
          "feed.summary": 0.88, "entry.title": 0.98, "entry.link": 0.98, "entry.id": 0.97,
          "entry.published_parsed": 0.97, "entry.updated_parsed": 0.95, "entry.author": 0.95, "entry.tags": 0.96,
          "entry.enclosures": 0.96, "entry.summary": 0.92, "entry.content": 0.95}


def agreement(paths):
    totals, differ = compare_files(paths, reference.parse, compatible.parse)
    print()
    for key, (agree, total) in sorted(totals.items()):
        print(f"{key:24} {agree:5}/{total:<5} {agree / total:7.1%}")
    return {key: agree / total for key, (agree, total) in totals.items()}, differ


@pytest.mark.parametrize("which", ["corpus", "fixtures"])
def test_agreement_with_feedparser_per_key(which):
    paths = corpus_files() if which == "corpus" else XML_FIXTURES
    if not paths:
        pytest.skip("no corpus")
    shares, _ = agreement(paths)
    assert set(shares) == {"version", "bozo", "entries"} | {"feed." + k for k in FEED_KEYS} | {
        "entry." + k for k in ENTRY_KEYS}
    if which == "corpus":
        low = {key: share for key, share in shares.items() if share < FLOORS[key]}
        assert not low


RSS = b"""<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:dc="http://purl.org/dc/elements/1.1/"
     xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel>
  <title>News &amp; views</title>
  <link>http://example.org/</link>
  <description>Plain words</description>
  <language>en</language>
  <copyright>CC BY</copyright>
  <lastBuildDate>Wed, 03 Jan 2024 12:00:00 GMT</lastBuildDate>
  <generator>Gen 1</generator>
  <itunes:author>The Team</itunes:author>
  <item>
    <title>First &amp; best</title>
    <link>http://example.org/1</link>
    <guid>http://example.org/1</guid>
    <pubDate>Tue, 02 Jan 2024 10:30:00 +0530</pubDate>
    <description>&lt;p&gt;Hi &lt;a href="/x"&gt;there&lt;/a&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;/p&gt;</description>
    <category>one</category>
    <category>one</category>
    <dc:creator>Jane Doe</dc:creator>
    <enclosure url="http://example.org/a.mp3" length="1234" type="audio/mpeg"/>
    <comments>http://example.org/1#c</comments>
  </item>
</channel></rss>
"""

ATOM = b"""<?xml version="1.0"?>
<feed xmlns="http://www.w3.org/2005/Atom">
  <title type="text">A &lt;b&gt; is bold</title>
  <subtitle type="html">&lt;i&gt;Sub&lt;/i&gt;</subtitle>
  <id>urn:feed</id>
  <updated>2024-01-03T12:00:00+01:00</updated>
  <link rel="self" href="http://example.org/feed.atom"/>
  <link href="http://example.org/"/>
  <entry>
    <title>Entry</title>
    <id>urn:e1</id>
    <published>2024-01-01T00:00:00Z</published>
    <updated>2024-01-02T00:00:00-05:00</updated>
    <author><name>Ann</name><email>ann@example.org</email></author>
    <link rel="enclosure" href="http://example.org/v.mp4" type="video/mp4" length="99"/>
    <content type="html">&lt;p&gt;Body&lt;/p&gt;</content>
  </entry>
</feed>
"""


def test_result_shape_and_aliases():
    d = compatible.parse(RSS)
    assert d.bozo is False and d["bozo"] is False
    assert d.version == "rss20" and d.encoding == "utf-8"
    assert d.namespaces == {"dc": "http://purl.org/dc/elements/1.1/",
                            "itunes": "http://www.itunes.com/dtds/podcast-1.0.dtd"}
    assert d.feed.title == "News & views" and d.channel.title == d.feed.title
    assert d.feed.subtitle == "Plain words" and d.feed.description == "Plain words"
    # An RSS description is HTML, whatever it holds; a title only when it holds markup.
    assert d.feed.subtitle_detail == {"type": "text/html", "language": None, "base": "", "value": "Plain words"}
    assert d.feed.title_detail["type"] == "text/plain"
    assert d.feed.rights == "CC BY" and d.feed.copyright == "CC BY"
    assert d.feed.generator == "Gen 1"
    assert d.feed.author == "The Team" and d.feed.authors == [{"name": "The Team"}]
    assert d.feed.updated_parsed == time.struct_time((2024, 1, 3, 12, 0, 0, 2, 3, 0))
    entry = d.entries[0]
    assert d["items"][0] is entry
    assert entry.title == "First & best" and entry["title_detail"]["type"] == "text/plain"
    assert entry.link == "http://example.org/1"
    # A permalink guid is not the link when the item has a link of its own.
    assert entry.id == entry.guid == "http://example.org/1" and entry.guidislink is False
    # In UTC, whatever zone the feed wrote it in.
    assert calendar.timegm(entry.published_parsed) == calendar.timegm((2024, 1, 2, 5, 0, 0))
    assert entry.published_parsed.tm_isdst == 0
    assert entry.published == "Tue, 02 Jan 2024 10:30:00 +0530"
    assert [t.term for t in entry.tags] == ["one"] and entry.category == "one"
    assert entry.author == "Jane Doe" and entry.author_detail == {"name": "Jane Doe"}
    assert entry.enclosures == [{"href": "http://example.org/a.mp3", "length": "1234", "type": "audio/mpeg"}]
    assert entry.comments == "http://example.org/1#c"
    assert entry.summary_detail["type"] == "text/html"
    with pytest.raises(AttributeError):
        entry.no_such_key
    assert entry.get("no_such_key", 7) == 7 and "no_such_key" not in entry


def test_atom_text_constructs_links_and_dates():
    d = compatible.parse(ATOM)
    assert d.version == "atom10"
    # Text is text: the markup in it is characters, not elements.
    assert d.feed.title == "A <b> is bold" and d.feed.title_detail["type"] == "text/plain"
    assert d.feed.subtitle == "<i>Sub</i>" and d.feed.subtitle_detail["type"] == "text/html"
    assert d.feed.id == "urn:feed" and d.feed.link == "http://example.org/"
    assert {link.rel for link in d.feed.links} == {"self", "alternate"}
    assert calendar.timegm(d.feed.updated_parsed) == calendar.timegm((2024, 1, 3, 11, 0, 0))
    entry = d.entries[0]
    assert entry.id == "urn:e1" and entry.guidislink is False
    assert calendar.timegm(entry.updated_parsed) == calendar.timegm((2024, 1, 2, 5, 0, 0))
    assert entry.author_detail == {"name": "Ann", "email": "ann@example.org"}
    assert entry.author == "Ann (ann@example.org)"
    assert entry.content[0]["type"] == "text/html" and entry.content[0]["value"] == "<p>Body</p>"
    assert entry.enclosures == [{"href": "http://example.org/v.mp4", "type": "video/mp4", "length": "99"}]


@pytest.mark.parametrize(
    "name, version",
    [("rss091_channel.xml", "rss091u"), ("rss092_cloud_source.xml", "rss092"), ("rss090_three_items.xml", "rss090"),
     ("rss10_seq_order_modules.xml", "rss10"), ("atom03_feed.xml", "atom03"), ("blog_atom.xml", "atom10"),
     ("podcast_rss2.xml", "rss20"), ("full_1_1.json", "json11"), ("version1_author.json", "json1")],
)
def test_versions(name, version):
    (path,) = [p for p in FIXTURES if p.name == name]
    assert compatible.parse(str(path)).version == version


def test_sanitising_and_relative_uris_follow_the_flags():
    served = {"content-location": "https://example.org/feeds/main"}
    summary = compatible.parse(RSS, response_headers=served).entries[0].summary
    assert "script" not in summary and "alert" not in summary
    assert 'href="https://example.org/x"' in summary
    raw = compatible.parse(RSS, response_headers=served, sanitize_html=False, resolve_relative_uris=False)
    assert "<script>" in raw.entries[0].summary and 'href="/x"' in raw.entries[0].summary
    kept = compatible.parse(RSS, response_headers=served, resolve_relative_uris=False).entries[0].summary
    assert 'href="/x"' in kept and "script" not in kept


def test_sources(tmp_path):
    path = tmp_path / "feed.xml"
    path.write_bytes(RSS)
    expected = compatible.parse(RSS).entries
    for source in (str(path), path, io.BytesIO(RSS), RSS.decode("utf-8")):
        assert compatible.parse(source).entries == expected, type(source)
    with open(path, "rb") as stream:
        assert compatible.parse(stream).feed.title == "News & views"
    # Text is read as the characters it holds, whatever the declaration says.
    latin = '<?xml version="1.0" encoding="iso-8859-1"?><rss version="2.0"><channel><title>Caf\xe9</title></channel></rss>'
    assert compatible.parse(latin).feed.title == "Caf\xe9"
    assert compatible.parse(latin.encode("latin-1")).feed.title == "Caf\xe9"


def test_broken_and_refused_documents_are_bozo():
    broken = compatible.parse(b'<rss version="2.0"><channel><title>A & B</title><item><title>x</title></item>')
    assert broken.bozo is True and broken.feed.title == "A & B" and len(broken.entries) == 1
    assert isinstance(broken.bozo_exception, compatible.ParseError) and broken.bozo_exception.line == 1
    refused = compatible.parse(b"<html><body>no feed</body></html>")
    assert refused.bozo is True and refused.bozo_exception.outcome == "NoParserAccepted"
    assert refused.entries == [] and refused.version == ""


class _Server:
    """A loopback server of one feed that honours conditional requests."""

    def __init__(self, body):
        self.requests = []
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                owner.requests.append(dict(self.headers))
                if self.headers.get("If-None-Match") == '"v1"':
                    self.send_response(304)
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header("Content-Type", "application/rss+xml; charset=utf-8")
                self.send_header("ETag", '"v1"')
                self.send_header("Last-Modified", "Wed, 03 Jan 2024 12:00:00 GMT")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/feeds/main.xml"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


def test_fetching_with_conditional_requests():
    with _Server(RSS) as server:
        first = compatible.parse(server.url, agent="test-agent/1")
        assert first.status == 200 and first.href == server.url
        assert first.etag == '"v1"' and first.modified == "Wed, 03 Jan 2024 12:00:00 GMT"
        assert first.headers["content-type"].startswith("application/rss+xml")
        assert first.feed.title == "News & views" and first.bozo is False
        # Relative links resolve against where the feed was fetched from.
        assert f'href="{server.url.rsplit("/feeds/", 1)[0]}/x"' in first.entries[0].summary
        assert server.requests[0]["User-Agent"] == "test-agent/1"
        again = compatible.parse(server.url, etag=first.etag, modified=first.modified)
        assert again.status == 304 and again.entries == [] and again.bozo is False
        assert server.requests[1]["If-None-Match"] == '"v1"'
        assert server.requests[1]["If-Modified-Since"] == "Wed, 03 Jan 2024 12:00:00 GMT"
        # The date as feedparser gives it back, and as a datetime, in any zone.
        stamp = datetime.datetime(2024, 1, 3, 13, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=1)))
        for modified in (first.modified_parsed, stamp):
            assert compatible.parse(server.url, modified=modified).status == 200
            assert server.requests[-1]["If-Modified-Since"] == "Wed, 03 Jan 2024 12:00:00 GMT"


def test_unreachable_url_is_bozo():
    with _Server(RSS) as server:
        url = server.url
    d = compatible.parse(url)
    assert d.bozo is True and d.entries == []


def test_threads_give_the_results_of_one_thread():
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        files = [str(p) for p in FIXTURES] * 4
        expected = [compatible.parse(p) for p in files]
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            results = list(pool.map(compatible.parse, files))
    assert [r.entries for r in results] == [e.entries for e in expected]
    assert [r.feed for r in results] == [e.feed for e in expected]


EXTENSIONS = b"""<?xml version="1.0"?>
<rss version="2.0" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:fb="http://rssnamespace.org/feedburner/ext/1.0"
     xmlns:sl="http://purl.org/rss/1.0/modules/slash/" xmlns:ex="http://example.org/ns" xmlns:wfw="http://wellformedweb.org/CommentAPI/">
<channel>
  <title>T</title><link>http://example.org/</link><description>D</description>
  <dc:publisher>The Press</dc:publisher>
  <ex:Station>North</ex:Station>
  <item>
    <title>I</title><link>http://example.org/i</link>
    <fb:origLink>http://example.org/original</fb:origLink>
    <sl:department>dept-of-tests</sl:department>
    <wfw:commentRss>http://example.org/i/comments.xml</wfw:commentRss>
    <dc:rights>Mine</dc:rights>
    <dc:identifier>doi:10/1</dc:identifier>
    <ex:Rating>5</ex:Rating>
  </item>
</channel></rss>
"""


@pytest.mark.parametrize(
    "where, key",
    [("feed", "publisher"), ("feed", "ex_station"), ("entry", "feedburner_origlink"), ("entry", "slash_department"),
     ("entry", "wfw_commentrss"), ("entry", "rights"), ("entry", "dc_identifier"), ("entry", "ex_rating")],
)
def test_elements_of_other_vocabularies_by_feedparser_names(where, key):
    # Known vocabularies under feedparser's prefixes, others under the feed's.
    ours, theirs = compatible.parse(EXTENSIONS), reference.parse(EXTENSIONS)
    pick = (lambda d: d.feed) if where == "feed" else (lambda d: d.entries[0])
    assert pick(ours)[key] == pick(theirs)[key]
