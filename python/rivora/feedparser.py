"""A drop-in for scripts written against feedparser 6.

``rivora.feedparser.parse`` takes what ``feedparser.parse`` takes and gives
a result of the same shape: a dictionary with attribute access and
feedparser's aliases (``d.feed.title``, ``d['entries'][0]['link']``,
``d.channel.description``). HTML is sanitised and relative URLs resolved
by default; the two flags switch that off. The parsing is done by the
library, with the GIL released.
"""

import calendar
import datetime
import html
import email.utils
import gzip
import os
import re
import time
import urllib.error
import urllib.parse
import urllib.request
import zlib

from . import ParseError, _read, _rivora

__all__ = ["FeedParserDict", "parse", "USER_AGENT", "SANITIZE_HTML", "RESOLVE_RELATIVE_URIS", "ParseError"]

__version__ = "6.0.10"

USER_AGENT = "rivora-feedparser/0.1 +https://rivora.invalid/"
ACCEPT_HEADER = (
    "application/atom+xml,application/rdf+xml,application/rss+xml,"
    "application/x-netcdf,application/xml;q=0.9,text/xml;q=0.2,*/*;q=0.1"
)
SANITIZE_HTML = True
RESOLVE_RELATIVE_URIS = True

SUPPORTED_VERSIONS = {
    "": "unknown",
    "rss090": "RSS 0.90",
    "rss091n": "RSS 0.91 (Netscape)",
    "rss091u": "RSS 0.91 (Userland)",
    "rss092": "RSS 0.92",
    "rss093": "RSS 0.93",
    "rss094": "RSS 0.94",
    "rss20": "RSS 2.0",
    "rss10": "RSS 1.0",
    "rss": "RSS (unknown version)",
    "atom01": "Atom 0.1",
    "atom02": "Atom 0.2",
    "atom03": "Atom 0.3",
    "atom10": "Atom 1.0",
    "atom": "Atom (unknown version)",
    "json1": "JSON Feed 1",
    "json11": "JSON Feed 1.1",
}


class FeedParserDict(dict):
    """A dict whose keys are also attributes, with feedparser's old names."""

    keymap = {
        "channel": "feed",
        "items": "entries",
        "guid": "id",
        "date": "updated",
        "date_parsed": "updated_parsed",
        "description": ["summary", "subtitle"],
        "description_detail": ["summary_detail", "subtitle_detail"],
        "url": ["href"],
        "modified": "updated",
        "modified_parsed": "updated_parsed",
        "issued": "published",
        "issued_parsed": "published_parsed",
        "copyright": "rights",
        "copyright_detail": "rights_detail",
        "tagline": "subtitle",
        "tagline_detail": "subtitle_detail",
    }

    def __getitem__(self, key):
        if key == "category":
            tags = dict.get(self, "tags")
            if not tags:
                raise KeyError(key)
            return tags[0]["term"]
        if key == "enclosures":
            links = dict.get(self, "links", [])
            return [FeedParserDict((k, v) for k, v in link.items() if k != "rel") for link in links
                    if link.get("rel") == "enclosure"]
        if key == "license":
            for link in dict.get(self, "links", []):
                if link.get("rel") == "license" and "href" in link:
                    return link["href"]
            raise KeyError(key)
        if key in ("updated", "updated_parsed"):
            # feedparser 6 still falls back to the published date here.
            if not dict.__contains__(self, key):
                fallback = "published" + key[len("updated"):]
                if dict.__contains__(self, fallback):
                    return dict.__getitem__(self, fallback)
            return dict.__getitem__(self, key)
        real = self.keymap.get(key, key)
        if isinstance(real, list):
            for name in real:
                if dict.__contains__(self, name):
                    return dict.__getitem__(self, name)
        elif dict.__contains__(self, real):
            return dict.__getitem__(self, real)
        return dict.__getitem__(self, key)

    def __contains__(self, key):
        if key in ("updated", "updated_parsed"):
            return dict.__contains__(self, key)
        try:
            self.__getitem__(key)
        except KeyError:
            return False
        return True

    has_key = __contains__

    def get(self, key, default=None):
        try:
            return self.__getitem__(key)
        except KeyError:
            return default

    def __setitem__(self, key, value):
        real = self.keymap.get(key, key)
        if isinstance(real, list):
            real = real[0]
        dict.__setitem__(self, real, value)

    def setdefault(self, key, default=None):
        if key not in self:
            self[key] = default
            return default
        return self[key]

    def __getattr__(self, key):
        try:
            return self.__getitem__(key)
        except KeyError:
            raise AttributeError(f"object has no attribute '{key}'") from None

    def __hash__(self):
        return id(self)


# The types feedparser gives text constructs.
_ATOM_TYPES = {"text": "text/plain", "html": "text/html", "xhtml": "application/xhtml+xml"}
_HTML_TYPES = ("text/html", "application/xhtml+xml")
_LOOKS_LIKE_HTML = re.compile(r"</?[a-zA-Z][^>]*>|&#?\w+;")


# The prefixes feedparser gives well-known vocabularies, whatever prefix a
# feed declares; others keep the feed's.
_PREFIXES = {
    "http://purl.org/dc/elements/1.1/": "dc",
    "http://purl.org/dc/terms/": "dcterms",
    "http://purl.org/rss/1.0/modules/slash/": "slash",
    "http://wellformedweb.org/CommentAPI/": "wfw",
    "http://rssnamespace.org/feedburner/ext/1.0": "feedburner",
    "http://prismstandard.org/namespaces/basic/2.0/": "prism",
    "http://prismstandard.org/namespaces/1.2/basic/": "prism",
    "http://purl.org/syndication/thread/1.0": "thr",
    "http://www.youtube.com/xml/schemas/2015": "yt",
    "http://gdata.youtube.com/schemas/2007": "yt",
    "http://schemas.google.com/g/2005": "gd",
    "http://purl.org/rss/1.0/modules/syndication/": "sy",
    "http://webns.net/mvcb/": "admin",
    "http://www.georss.org/georss": "georss",
    "http://www.w3.org/2003/01/geo/wgs84_pos#": "geo",
    "http://www.google.com/schemas/play-podcasts/1.0": "googleplay",
    "http://a9.com/-/spec/opensearch/1.1/": "opensearch",
    "http://a9.com/-/spec/opensearchrss/1.0/": "opensearch",
    "http://madskills.com/public/xml/rss/module/trackback/": "trackback",
    "http://podlove.org/simple-chapters": "psc",
}
# Dublin Core elements feedparser gives under names of their own, and the
# ones the model gives already.
_DUBLIN_CORE = {"publisher": "publisher", "rights": "rights", "language": "language"}
_READ = {("dc", "creator"), ("dc", "date"), ("dc", "subject"), ("dc", "title"), ("dc", "description"),
         ("dc", "contributor"), ("dcterms", "modified"), ("dcterms", "issued"), ("dcterms", "created"),
         ("wfw", "comment"), ("slash", "comments")}


def _struct(moment):
    return moment.utctimetuple() if moment is not None else None


def _drop_none(mapping):
    return FeedParserDict((k, v) for k, v in mapping.items() if v is not None)


class _Builder:
    """Turns the library's model into feedparser's result."""

    def __init__(self, sanitize, resolve, base):
        self.sanitize = sanitize
        self.resolve = resolve
        self.base = base or ""
        # feedparser's detail language is xml:lang, which the model does not keep.
        self.language = None

    def markup(self, value):
        if self.sanitize:
            return _rivora.sanitize_html(value, self.base if self.resolve else None)
        return value

    def detail(self, value, content_type):
        """The value of a text construct and its *_detail."""
        if content_type in _HTML_TYPES:
            value = self.markup(value)
        return value, FeedParserDict(type=content_type, language=self.language, base=self.base, value=value)

    def text(self, target, key, value, atom_type=None, html_default=False):
        if value is None:
            return
        if atom_type is not None:
            content_type = _ATOM_TYPES.get(atom_type, atom_type)
            if content_type == "text/plain":
                # The library gives Atom text as HTML, escaped.
                value = html.unescape(value)
        elif html_default or _LOOKS_LIKE_HTML.search(value):
            content_type = "text/html"
        else:
            content_type = "text/plain"
        target[key], target[key + "_detail"] = self.detail(value, content_type)

    @staticmethod
    def person(person):
        detail = FeedParserDict()
        if person.get("name"):
            detail["name"] = person["name"]
        if person.get("email"):
            detail["email"] = person["email"]
        if person.get("uri"):
            detail["href"] = person["uri"]
        return detail

    @staticmethod
    def person_text(detail):
        name, mail = detail.get("name"), detail.get("email")
        if name and mail:
            return f"{name} ({mail})"
        return name or mail

    def people(self, target, authors, raw=None, contributors=None):
        details = [self.person(a) for a in authors]
        details = [d for d in details if d]
        if details:
            target["authors"] = details
            target["author_detail"] = details[0]
            target["author"] = raw or self.person_text(details[0])
        elif raw:
            target["author"] = raw
            detail = self.person(_rivora_person(raw))
            if detail:
                target["author_detail"] = detail
                target["authors"] = [detail]
        if contributors:
            people = [self.person(c) for c in contributors]
            target["contributors"] = [p for p in people if p]

    @staticmethod
    def tags(categories, compat, podcast=None):
        tags = [FeedParserDict(term=c["term"], scheme=c["scheme"], label=c["label"]) for c in categories
                if c["term"] or c["label"]]
        tags += [FeedParserDict(term=subject, scheme=None, label=None) for subject in compat.get("subjects", ())]
        tags += [FeedParserDict(term=keyword, scheme="http://www.itunes.com/", label=None)
                 for keyword in compat.get("itunes_keywords", ())]
        if podcast:
            for category in podcast["categories"]:
                for term in (category["category"], category["subcategory"]):
                    if term:
                        tags.append(FeedParserDict(term=term, scheme="http://www.itunes.com/", label=None))
            for keyword in podcast["keywords"]:
                tags.append(FeedParserDict(term=keyword, scheme="http://www.itunes.com/", label=None))
        # A tag given twice is one tag, as in feedparser.
        unique = {}
        for tag in tags:
            unique.setdefault((tag["term"], tag["scheme"], tag["label"]), tag)
        return list(unique.values())

    @staticmethod
    def dates(target, compat, published=None, updated=None):
        for key in ("published", "updated", "created", "expired"):
            value = compat.get(key)
            if value is not None:
                target[key] = value["text"]
                target[key + "_parsed"] = _struct(value["date"])
        for key, moment in (("published", published), ("updated", updated)):
            if key not in target and moment is not None:
                target[key] = moment.strftime("%Y-%m-%dT%H:%M:%SZ")
                target[key + "_parsed"] = _struct(moment)

    @staticmethod
    def links(compat, link, enclosures=()):
        if "links" in compat:
            links = []
            for entry in compat["links"]:
                record = FeedParserDict(rel=entry["rel"] or "alternate", type=entry["type"], href=entry["href"])
                if record["type"] is None:
                    record["type"] = {"alternate": "text/html", "self": "application/atom+xml"}.get(record["rel"])
                if entry["title"] is not None:
                    record["title"] = entry["title"]
                if entry["length"] is not None:
                    record["length"] = str(entry["length"])
                links.append(_drop_none(record))
        else:
            links = [FeedParserDict(rel="alternate", type="text/html", href=link)] if link else []
            for enclosure in enclosures:
                record = FeedParserDict(rel="enclosure", href=enclosure["url"])
                if enclosure["length"]:
                    record["length"] = str(enclosure["length"])
                if enclosure["type"] is not None:
                    record["type"] = enclosure["type"]
                links.append(record)
        return links

    def extensions(self, target, compat):
        """Elements of other vocabularies, as prefix_name, set where nothing else set them."""
        for namespace, prefix, name, text in compat.get("extensions", ()):
            prefix = _PREFIXES.get(namespace, prefix.lower())
            if prefix == "dc" and name in ("title", "description"):
                # The feed's own elements come first.
                key = "title" if name == "title" else "summary"
                if text and key not in target:
                    self.text(target, key, text)
                continue
            # Prefixes feedparser reads under other names, whatever their namespace says.
            if not prefix or prefix in ("itunes", "georss", "atom", "atom10") or (prefix, name.lower()) in _READ:
                continue
            if prefix == "dc" and name in _DUBLIN_CORE:
                key = _DUBLIN_CORE[name]
                if key in target or not text:
                    continue
                if key == "rights":
                    self.text(target, key, text)
                else:
                    target[key] = text
                    if key == "publisher":
                        target["publisher_detail"] = self.person(_rivora_person(text))
                continue
            target.setdefault(f"{prefix}_{name}".lower(), text)

    @staticmethod
    def media(target, media):
        contents = []
        thumbnails = []
        for obj in media:
            record = {"url": obj["url"], "type": obj["type"], "medium": obj["medium"],
                      "filesize": obj["fileSize"], "duration": obj["duration"], "width": obj["width"],
                      "height": obj["height"], "lang": obj["lang"]}
            if obj["isDefault"]:
                record["isdefault"] = "true"
            record = {k: (v if isinstance(v, str) or v is None else str(v)) for k, v in record.items()}
            if obj["url"]:
                contents.append(_drop_none(record))
            for thumbnail in obj["thumbnails"]:
                thumbnails.append(_drop_none(FeedParserDict(
                    url=thumbnail["url"],
                    width=None if thumbnail["width"] is None else str(thumbnail["width"]),
                    height=None if thumbnail["height"] is None else str(thumbnail["height"]))))
            if obj["player"]:
                target["media_player"] = FeedParserDict(url=obj["player"], content="")
        if contents:
            target["media_content"] = contents
        if thumbnails:
            target["media_thumbnail"] = thumbnails

    def feed(self, model):
        compat = model["_compat"]
        atom = "types" in compat
        types = compat.get("types", {})
        feed = FeedParserDict()
        podcast = model["podcast"]
        self.text(feed, "title", compat.get("title_raw", model["title"]), types.get("title") if atom else None)
        if model["link"]:
            feed["link"] = model["link"]
        feed["links"] = self.links(compat, model["link"])
        subtitle = compat.get("subtitle") if atom else model["description"]
        self.text(feed, "subtitle", subtitle, types.get("subtitle") if atom else None, html_default=not atom)
        self.text(feed, "rights", model["copyright"], types.get("rights") if atom else None)
        if model["language"]:
            feed["language"] = model["language"]
        if compat.get("id"):
            feed["id"] = compat["id"]
        authors = model["authors"]
        raw_author = compat.get("author")
        if podcast and podcast["author"] and not authors and not raw_author:
            raw_author = podcast["author"]
        self.people(feed, authors, raw_author, compat.get("contributors"))
        if compat.get("publisher"):
            feed["publisher"] = compat["publisher"]
            detail = self.person(_rivora_person(compat["publisher"]))
            if detail:
                feed["publisher_detail"] = detail
        if podcast and podcast["owner"]:
            owner = podcast["owner"]
            feed["publisher_detail"] = _drop_none(FeedParserDict(name=owner["name"], email=owner["email"]))
        tags = self.tags(model["categories"], compat, podcast)
        if tags:
            feed["tags"] = tags
        generator = compat.get("generator")
        if generator:
            feed["generator_detail"] = _drop_none(FeedParserDict(generator))
            feed["generator"] = generator["name"]
        image = model["image"]
        if atom:
            if compat.get("logo"):
                feed["logo"] = compat["logo"]
            if compat.get("icon"):
                feed["icon"] = compat["icon"]
        elif image:
            record = FeedParserDict(href=image["url"])
            self.text(record, "title", image["title"])
            self.text(record, "subtitle", image["description"], html_default=True)
            if image["link"]:
                record["link"] = image["link"]
                record["links"] = [FeedParserDict(rel="alternate", type="text/html", href=image["link"])]
            for key in ("width", "height"):
                size = compat.get("image_" + key)
                if size is not None and size.isdigit():
                    record[key] = int(size)
            feed["image"] = record
        if podcast:
            if podcast["image"] and "image" not in feed:
                feed["image"] = FeedParserDict(href=podcast["image"])
            if podcast["summary"] is not None and "summary" not in feed:
                self.text(feed, "summary", podcast["summary"])
            if podcast["subtitle"] is not None and "subtitle" not in feed:
                self.text(feed, "subtitle", podcast["subtitle"])
            if podcast["explicit"] is not None:
                feed["itunes_explicit"] = podcast["explicit"]
            if podcast["block"]:
                feed["itunes_block"] = 1
            if podcast["type"]:
                feed["itunes_type"] = podcast["type"]
            if podcast["newFeedUrl"]:
                feed["itunes_new-feed-url"] = podcast["newFeedUrl"]
        for key in ("docs", "ttl"):
            if compat.get(key):
                feed[key] = compat[key]
        self.dates(feed, compat)
        self.extensions(feed, compat)
        return feed

    def summary_and_content(self, entry, model, compat, atom, types):
        if atom:
            summary = compat.get("summary")
            summary_type = types.get("summary")
        else:
            summary = model["description"]
            summary_type = None
        content = model["content"]
        if atom and content is not None and "content" not in types:
            content = None
        if content is not None:
            content_type = _ATOM_TYPES.get(types.get("content"), types.get("content")) if atom else "text/html"
            entry["content"] = [self.detail(content, content_type or "text/html")[1]]
        if summary is None:
            # feedparser reads media:description as the description.
            summary = next((m["description"] for m in model["media"] if m["description"] is not None), None)
        if summary is not None:
            self.text(entry, "summary", summary, summary_type, html_default=not atom)
        elif content is not None:
            entry["summary"], entry["summary_detail"] = entry["content"][0]["value"], entry["content"][0]

    def rss_summary(self, entry, model, order):
        """An RSS item's summary and content as feedparser reads description,
        itunes:summary and content:encoded in the order the item gives them:
        a summary after a summary is content unless content came before it,
        and content gives the summary when there is none."""
        episode = model["episode"] or {}
        values = {"description": (model["description"], "text/html"),
                  "itunes_summary": (episode.get("summary"), None),
                  "content": (model["content"], "text/html")}
        summary = None
        contents = []
        has_content = False
        for kind, filled in order:
            value, content_type = values[kind]
            value = value if filled and value is not None else ""
            if kind == "content" or (summary is not None and not has_content):
                has_content = True
                contents.append((value, content_type or "text/plain"))
                if summary is None:
                    summary = (value, content_type or "text/plain")
            else:
                summary = (value, content_type)
        if contents:
            entry["content"] = [self.detail(value, content_type)[1] for value, content_type in contents]
        if summary is None:
            # feedparser reads media:description as the description.
            value = next((m["description"] for m in model["media"] if m["description"] is not None), None)
            summary = None if value is None else (value, None)
        if summary is not None:
            value, content_type = summary
            if content_type is None:
                self.text(entry, "summary", value)
            else:
                entry["summary"], entry["summary_detail"] = self.detail(value, content_type)

    def entry(self, model, feed_format):
        compat = model["_compat"]
        atom = "types" in compat
        types = compat.get("types", {})
        entry = FeedParserDict()
        episode = model["episode"]
        self.text(entry, "title", compat.get("title_raw", model["title"]), types.get("title") if atom else None)
        link = model["link"].strip() if model["link"] else None
        if link:
            entry["link"] = link
        entry["links"] = self.links(compat, link, model["enclosures"])
        if "summary_order" in compat:
            self.rss_summary(entry, model, compat["summary_order"])
        else:
            self.summary_and_content(entry, model, compat, atom, types)
        # The id, and whether it is the link, as feedparser decides them.
        guid = compat.get("guid")
        if not atom and guid:
            entry["id"] = guid
            # A permalink guid is the link only where the item has none.
            entry["guidislink"] = bool(compat.get("guidislink")) and not compat.get("has_link")
            if entry["guidislink"] and "link" not in entry:
                entry["link"] = guid
        else:
            # The library makes an id of a hash where the feed gives none.
            if feed_format != "rss2" and model["id"] and not model["id"].startswith("hash:"):
                entry["id"] = model["id"]
                entry["guidislink"] = False
        authors = compat.get("authors", model["authors"])
        raw_author = compat.get("author")
        if compat.get("itunes_author"):
            # feedparser gives the podcast's author of an episode before its creator.
            authors, raw_author = [], compat["itunes_author"]
        self.people(entry, authors, raw_author, compat.get("contributors"))
        tags = self.tags(model["categories"], compat)
        if tags:
            entry["tags"] = tags
        if compat.get("comments"):
            entry["comments"] = compat["comments"]
        elif model["commentsLink"]:
            entry["comments"] = model["commentsLink"]
        if compat.get("source"):
            source = compat["source"]
            entry["source"] = _drop_none(FeedParserDict(
                href=source["href"], title=(source["title"] or "").strip() or None))
        self.media(entry, model["media"])
        if episode:
            if episode["image"]:
                entry["image"] = FeedParserDict(href=episode["image"])
            if episode["subtitle"] is not None and "subtitle" not in entry:
                self.text(entry, "subtitle", episode["subtitle"])
            if episode["summary"] is not None and "summary" not in entry:
                self.text(entry, "summary", episode["summary"])
            if episode["explicit"] is not None:
                entry["itunes_explicit"] = episode["explicit"]
            if episode["title"]:
                entry["itunes_title"] = episode["title"]
            if episode["block"]:
                entry["itunes_block"] = 1
            for key, name in (("episode", "itunes_episode"), ("season", "itunes_season"),
                              ("episodeType", "itunes_episodetype")):
                if episode[key] is not None:
                    entry[name] = str(episode[key])
        if compat.get("itunes_duration"):
            entry["itunes_duration"] = compat["itunes_duration"]
        else:
            for enclosure in model["enclosures"]:
                if enclosure["duration"]:
                    entry["itunes_duration"] = _duration(enclosure["duration"])
                    break
        if feed_format in ("rdf", "jsonfeed"):
            published, updated = model["datePublished"], model["dateUpdated"]
            if feed_format == "rdf":
                published = None
            self.dates(entry, compat, published, updated)
        else:
            self.dates(entry, compat)
        self.extensions(entry, compat)
        return entry


def _rivora_person(text):
    """Splits "jane@example.org (Jane)" and "Jane <jane@example.org>"."""
    match = re.match(r"^\s*([^\s()<>]+@[^\s()<>]+)\s*\((.*)\)\s*$", text)
    if match:
        return {"name": match.group(2).strip() or None, "email": match.group(1), "uri": None}
    name, mail = email.utils.parseaddr(text)
    if mail and "@" in mail:
        return {"name": name or None, "email": mail, "uri": None}
    return {"name": text.strip() or None, "email": None, "uri": None}


def _duration(seconds):
    hours, rest = divmod(int(seconds), 3600)
    minutes, secs = divmod(rest, 60)
    return f"{hours:02d}:{minutes:02d}:{secs:02d}" if hours else f"{minutes:02d}:{secs:02d}"


_XML_ENCODING = re.compile(rb'^<\?xml[^>]*?encoding\s*=\s*["\']([A-Za-z0-9._:-]+)["\']')


def _encoding(data, charset):
    """The document's encoding by the rules the library applies."""
    if data.startswith(b"\xef\xbb\xbf"):
        return "utf-8"
    if data.startswith((b"\xff\xfe", b"\xfe\xff")):
        return "utf-16"
    if charset:
        return charset.lower()
    match = _XML_ENCODING.match(data.lstrip()[:512])
    return match.group(1).decode("ascii").lower() if match else "utf-8"


def _http_date(modified):
    if isinstance(modified, str):
        return modified
    if isinstance(modified, datetime.datetime):
        if modified.tzinfo is None:
            modified = modified.replace(tzinfo=datetime.timezone.utc)
        return email.utils.format_datetime(modified.astimezone(datetime.timezone.utc), usegmt=True)
    if isinstance(modified, time.struct_time):
        # feedparser's *_parsed: UTC.
        return email.utils.formatdate(calendar.timegm(modified), usegmt=True)
    return None


def _fetch(url, etag, modified, agent, request_headers, result):
    headers = {"User-Agent": agent or USER_AGENT, "Accept": ACCEPT_HEADER,
               "Accept-Encoding": "gzip, deflate"}
    if etag:
        headers["If-None-Match"] = etag
    since = _http_date(modified)
    if since:
        headers["If-Modified-Since"] = since
    headers.update(request_headers or {})
    request = urllib.request.Request(url, headers=headers)
    try:
        response = urllib.request.urlopen(request, timeout=30)
        status = response.status
    except urllib.error.HTTPError as error:
        response = error
        status = error.code
    with response:
        data = response.read()
        result["status"] = status
        result["href"] = response.geturl()
        result["headers"] = {k.lower(): v for k, v in response.headers.items()}
    coding = result["headers"].get("content-encoding", "")
    try:
        if coding == "gzip":
            data = gzip.decompress(data)
        elif coding == "deflate":
            try:
                data = zlib.decompress(data)
            except zlib.error:
                data = zlib.decompress(data, -zlib.MAX_WBITS)
    except (OSError, EOFError, zlib.error) as error:
        result["bozo"] = True
        result["bozo_exception"] = error
        data = b""
    if "etag" in result["headers"]:
        result["etag"] = result["headers"]["etag"]
    if "last-modified" in result["headers"]:
        result["modified"] = result["headers"]["last-modified"]
        parsed = email.utils.parsedate_tz(result["modified"])
        if parsed:
            result["modified_parsed"] = time.gmtime(email.utils.mktime_tz(parsed))
    return data


def _charset(headers):
    content_type = headers.get("content-type", "")
    match = re.search(r"charset\s*=\s*\"?([^\s;\"]+)", content_type, re.I)
    return match.group(1) if match else None


def _source(source):
    """The bytes of what feedparser.parse accepts, and the URL they are at."""
    if hasattr(source, "read"):
        return _read(source)[0], getattr(source, "name", None) if isinstance(getattr(source, "name", None), str) else None
    if isinstance(source, (bytes, bytearray, memoryview)):
        return bytes(source), None
    if isinstance(source, os.PathLike):
        return _read(source)[0], os.fspath(source)
    if isinstance(source, str):
        if re.match(r"^(https?|ftp|file)://", source, re.I):
            return None, source
        try:
            if len(source) < 4096 and os.path.exists(source):
                return _read(source)[0], source
        except (OSError, ValueError):
            pass
        return source.encode("utf-8"), None
    raise TypeError(f"cannot parse a {type(source).__name__}")


def parse(url_file_stream_or_string, etag=None, modified=None, agent=None, request_headers=None,
          response_headers=None, resolve_relative_uris=None, sanitize_html=None):
    """Parses a feed from a URL, a file name, a stream or a string, as feedparser does."""
    sanitize = SANITIZE_HTML if sanitize_html is None else bool(sanitize_html)
    resolve = RESOLVE_RELATIVE_URIS if resolve_relative_uris is None else bool(resolve_relative_uris)
    result = FeedParserDict(bozo=False, entries=[], feed=FeedParserDict(), headers={})
    data, href = _source(url_file_stream_or_string)
    if data is None:
        result["href"] = href
        try:
            data = _fetch(href, etag, modified, agent, request_headers, result)
        except (urllib.error.URLError, OSError, ValueError) as error:
            result["bozo"] = True
            result["bozo_exception"] = error
            return result
        if result.get("status") == 304:
            result["version"] = ""
            result["debug_message"] = "The feed has not changed since you last checked, " + \
                "so the server sent no data.  This is a feature, not a bug!"
            return result
        href = result["href"]
    if response_headers:
        result["headers"].update({k.lower(): v for k, v in response_headers.items()})
    charset = _charset(result["headers"])
    if isinstance(url_file_stream_or_string, str) and href is None:
        # A document given as text: its characters, whatever its declaration says.
        charset = "utf-8"
    result["encoding"] = _encoding(data, charset)
    base = result["headers"].get("content-location") or href or ""
    web = base.lower().startswith(("http://", "https://"))
    model = _rivora.parse(data, href, True, charset, False, None, False, True)
    if isinstance(model, tuple):
        result["bozo"] = True
        result["bozo_exception"] = ParseError(*model)
        result["version"] = ""
        result["namespaces"] = {}
        return result
    compat = model["_compat"]
    # Bytes that needed mending are not well-formed, whether the first
    # parse failed or recovery mended them before it.
    error = model["parse_error"]
    if error is not None:
        result["bozo"] = True
        result["bozo_exception"] = ParseError("MalformedXml", error["line"], error["column"], error["reason"])
    elif model["repairs"]:
        repair = model["repairs"][0]
        result["bozo"] = True
        result["bozo_exception"] = ParseError("MalformedXml", repair["line"], repair["column"], repair["description"])
    result["version"] = compat["version"]
    result["namespaces"] = compat.get("namespaces", {})
    builder = _Builder(sanitize, resolve and web, base if web else "")
    result["feed"] = builder.feed(model)
    result["entries"] = [builder.entry(item, model["format"]) for item in model["items"]]
    return result
