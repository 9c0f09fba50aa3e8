#!/usr/bin/env python3
"""Writes the synthetic feeds the benchmarks read.

Every byte follows from the format, the item count and the item index, so two
runs on any machine give identical files. Items average about 2.4 KB: an
escaped HTML description, CDATA content, dates, authors, categories,
enclosures and comment links, as news sites publish them.

    feedgen.py OUTDIR [COUNT ...]     (default counts: 1000 4000 16000)

writes OUTDIR/rss2-COUNT.xml, OUTDIR/atom-COUNT.xml, OUTDIR/rdf-COUNT.xml,
OUTDIR/jsonfeed-COUNT.json and OUTDIR/xhtml-COUNT.xml: Atom with short entries
whose content is XHTML, a few attributes on each of its elements (about 1 KB
an entry).
"""

import json
import os
import sys
import unicodedata

WORDS = (
    "council river crossing budget approves harbour district residents school "
    "library transport network station committee report market festival "
    "weather forecast storm coast bridge railway hospital research university "
    "energy grid solar wind project community housing plan museum exhibition "
    "theatre season football league match final election candidate debate "
    "mayor policy water supply farmers harvest science telescope discovery "
    "software release security update startup funding airport runway traffic "
    "cyclists park garden volunteers charity concert orchestra café naïve "
    "résumé Zürich Ærø"
).split()

NAMES = (
    ("Jane Doe", "jane.doe"), ("Arun Mehta", "arun.mehta"),
    ("Chloé Martin", "chloe.martin"), ("Kenji Sato", "kenji.sato"),
    ("Olga Petrova", "olga.petrova"), ("Samuel Okafor", "samuel.okafor"),
    ("María José García", "mj.garcia"), ("Liam O'Brien", "liam.obrien"),
)

TOPICS = ("Politics", "Local", "Transport", "Science", "Culture", "Sport",
          "Business", "Technology", "Environment", "Health", "Education")

DAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
          "Oct", "Nov", "Dec")

SITE = "https://news.example.org"
MEDIA = "https://media.example.org"

# 2026-03-01T12:00:00Z; items go back in time from here, newest first.
BASE_EPOCH = 1772366400


def mix(i, k):
    """A fixed scramble of (i, k): the generator's only source of variety."""
    x = (i * 2654435761 + k * 40503 + 0x9E3779B9) & 0xFFFFFFFF
    x ^= x >> 15
    x = (x * 2246822519) & 0xFFFFFFFF
    x ^= x >> 13
    return x


def words(i, k, n):
    return " ".join(WORDS[mix(i, k + j) % len(WORDS)] for j in range(n))


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def civil(epoch):
    """UTC calendar fields of an epoch second count (proleptic Gregorian)."""
    days, secs = divmod(epoch, 86400)
    weekday = (days + 3) % 7  # 1970-01-01 was a Thursday
    z = days + 719468
    era = z // 146097
    doe = z - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    day = doy - (153 * mp + 2) // 5 + 1
    month = mp + 3 if mp < 10 else mp - 9
    year = yoe + era * 400 + (1 if month <= 2 else 0)
    return year, month, day, secs // 3600, secs % 3600 // 60, secs % 60, weekday


def item_epoch(i):
    return BASE_EPOCH - i * 1800 - mix(i, 1) % 1500


RFC_ZONES = (("+0000", 0), ("GMT", 0), ("+0100", 3600), ("-0500", -18000),
             ("EST", -18000), ("+0530", 19800))
ISO_ZONES = (("Z", 0), ("+01:00", 3600), ("-05:00", -18000), ("+05:30", 19800))


def rfc822(epoch, variant):
    zone, offset = RFC_ZONES[variant % len(RFC_ZONES)]
    y, mo, d, h, mi, s, wd = civil(epoch + offset)
    return "%s, %02d %s %04d %02d:%02d:%02d %s" % (DAYS[wd], d, MONTHS[mo - 1], y, h, mi, s, zone)


def iso8601(epoch, variant):
    zone, offset = ISO_ZONES[variant % len(ISO_ZONES)]
    y, mo, d, h, mi, s, _ = civil(epoch + offset)
    return "%04d-%02d-%02dT%02d:%02d:%02d%s" % (y, mo, d, h, mi, s, zone)


class Story:
    """The format-independent content of item i."""

    def __init__(self, i):
        self.i = i
        self.epoch = item_epoch(i)
        self.updated = self.epoch + mix(i, 2) % 7200
        y, mo, d, _, _, _, _ = civil(self.epoch)
        headline = words(i, 10000, 5 + mix(i, 3) % 5)
        self.title = "%s & %s: %s" % (headline.capitalize(), words(i, 10100, 1), words(i, 10200, 3))
        ascii_headline = unicodedata.normalize("NFKD", headline).encode("ascii", "ignore").decode()
        self.slug = "-".join(ascii_headline.split()[:5]).lower()
        self.link = "%s/%04d/%02d/%02d/%s-%d" % (SITE, y, mo, d, self.slug, i)
        self.guid = "urn:uuid:%08x-%04x-4%03x-8%03x-%012x" % (
            mix(i, 4), mix(i, 5) & 0xFFFF, mix(i, 6) & 0xFFF, mix(i, 7) & 0xFFF,
            (mix(i, 8) << 16 | mix(i, 9)) & 0xFFFFFFFFFFFF)
        self.author = NAMES[mix(i, 11) % len(NAMES)]
        self.contributor = NAMES[mix(i, 12) % len(NAMES)] if i % 4 == 0 else None
        self.topics = [TOPICS[(mix(i, 13) + 3 * j) % len(TOPICS)] for j in range(1 + mix(i, 14) % 3)]
        self.comments = mix(i, 15) % 240
        self.has_enclosure = i % 3 == 0
        self.enclosure_url = "%s/audio/%04d/%s-%d.mp3" % (MEDIA, y, self.slug, i)
        self.enclosure_length = 4000000 + mix(i, 16) % 60000000
        seconds = 300 + mix(i, 17) % 5400
        self.duration = "%d:%02d:%02d" % (seconds // 3600, seconds % 3600 // 60, seconds % 60)
        # The summary is HTML that the feed carries escaped.
        self.summary_html = (
            '<p>%s. %s, %s&nbsp;&mdash; <a href="%s?utm_source=feed">%s</a>.</p>'
            '<p>%s <em>%s</em> %s; "%s" &amp; %s.</p>' % (
                words(i, 100, 12).capitalize(), words(i, 200, 9).capitalize(), words(i, 300, 4),
                self.link, words(i, 400, 3), words(i, 500, 10).capitalize(), words(i, 600, 2),
                words(i, 700, 7), words(i, 800, 3), words(i, 900, 4)))
        # The full article is HTML inside CDATA.
        paragraphs = []
        for p in range(2 + mix(i, 18) % 2):
            k = 1000 * (p + 2)
            paragraphs.append("<p>%s, <strong>%s</strong> %s. %s &amp; %s.</p>" % (
                words(i, k, 10).capitalize(), words(i, k + 100, 2), words(i, k + 200, 7),
                words(i, k + 300, 8).capitalize(), words(i, k + 400, 3)))
        paragraphs.insert(1, '<figure><img src="%s/img/%04d/%d.jpg" alt="%s" width="800" height="450"/>'
                             "<figcaption>%s</figcaption></figure>" % (
                                 MEDIA, y, i, words(i, 9000, 4), words(i, 9100, 6).capitalize()))
        self.content_html = "".join(paragraphs)


def email(person):
    return "%s@example.org" % person[1]


def person_uri(person):
    return "%s/staff/%s" % (SITE, person[1])


def media_rss(s, grouped=False):
    """The story's picture as Media RSS, with its thumbnail; grouped as video
    channels write it in Atom."""
    y = civil(s.epoch)[0]
    title = "<media:title>%s</media:title>" % xml_escape(words(s.i, 9000, 4))
    content = '<media:content url="%s/img/%04d/%d.jpg" medium="image" type="image/jpeg" width="800" height="450">' % (
        MEDIA, y, s.i)
    thumbnail = '<media:thumbnail url="%s/img/%04d/%d-thumb.jpg" width="160" height="90"/>\n' % (MEDIA, y, s.i)
    if grouped:
        return "<media:group>%s\n%s\n%s</media:group>\n" % (title, content[:-1] + "/>", thumbnail)
    return "%s%s</media:content>\n%s" % (content, title, thumbnail)


def rss2(count):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n'
           '<rss version="2.0" xmlns:content="http://purl.org/rss/1.0/modules/content/"'
           ' xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:atom="http://www.w3.org/2005/Atom"'
           ' xmlns:slash="http://purl.org/rss/1.0/modules/slash/" xmlns:wfw="http://wellformedweb.org/CommentAPI/"'
           ' xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd"'
           ' xmlns:media="http://search.yahoo.com/mrss/">\n<channel>\n'
           '<title>Example News &amp; Views</title>\n'
           '<link>%s/</link>\n'
           '<description>Local news, transport, science &amp; culture from the river city.</description>\n'
           '<language>en-gb</language>\n'
           '<copyright>Copyright 2026 Example News</copyright>\n'
           '<managingEditor>editor@example.org (The Editor)</managingEditor>\n'
           '<lastBuildDate>%s</lastBuildDate>\n'
           '<generator>feedgen</generator>\n'
           '<category domain="%s/sections">News</category>\n'
           '<atom:link href="%s/feed.xml" rel="self" type="application/rss+xml"/>\n'
           '<image><url>%s/logo.png</url><title>Example News</title><link>%s/</link>'
           '<width>144</width><height>48</height></image>\n'
           '<itunes:author>Example News</itunes:author>\n'
           '<itunes:owner><itunes:name>The Editor</itunes:name><itunes:email>editor@example.org</itunes:email>'
           '</itunes:owner>\n'
           '<itunes:image href="%s/podcast.jpg"/>\n'
           '<itunes:category text="News"><itunes:category text="Daily News"/></itunes:category>\n'
           '<itunes:explicit>false</itunes:explicit>\n<itunes:type>episodic</itunes:type>\n' % (
               SITE, rfc822(BASE_EPOCH, 0), SITE, SITE, MEDIA, SITE, MEDIA)]
    for i in range(count):
        s = Story(i)
        parts = ["<item>\n<title>%s</title>\n<link>%s</link>\n" % (xml_escape(s.title), s.link),
                 "<description>%s</description>\n" % xml_escape(s.summary_html),
                 "<content:encoded><![CDATA[%s]]></content:encoded>\n" % s.content_html,
                 "<pubDate>%s</pubDate>\n" % rfc822(s.epoch, i),
                 '<guid isPermaLink="false">%s</guid>\n' % s.guid]
        if i % 2 == 0:
            parts.append("<author>%s (%s)</author>\n" % (email(s.author), xml_escape(s.author[0])))
        else:
            parts.append("<dc:creator>%s</dc:creator>\n" % xml_escape(s.author[0]))
        for topic in s.topics:
            parts.append('<category domain="%s/topics">%s</category>\n' % (SITE, topic))
        if s.has_enclosure:
            parts.append('<enclosure url="%s" length="%d" type="audio/mpeg"/>\n'
                         "<itunes:duration>%s</itunes:duration>\n" % (
                             s.enclosure_url, s.enclosure_length, s.duration))
            parts.append("<itunes:episode>%d</itunes:episode>\n<itunes:season>%d</itunes:season>\n"
                         "<itunes:explicit>%s</itunes:explicit>\n" % (
                             count - i, 1 + s.epoch // 31557600 - 56, "false" if i % 4 else "true"))
        parts.append(media_rss(s))
        parts.append("<comments>%s#comments</comments>\n<slash:comments>%d</slash:comments>\n"
                     "<wfw:commentRss>%s/comments/feed</wfw:commentRss>\n</item>\n" % (
                         s.link, s.comments, s.link))
        out.append("".join(parts))
    out.append("</channel>\n</rss>\n")
    return "".join(out)


def atom(count):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n'
           '<feed xmlns="http://www.w3.org/2005/Atom" xml:lang="en-GB"'
           ' xmlns:slash="http://purl.org/rss/1.0/modules/slash/"'
           ' xmlns:wfw="http://wellformedweb.org/CommentAPI/" xmlns:media="http://search.yahoo.com/mrss/">\n'
           '<title type="text">Example News &amp; Views</title>\n'
           '<subtitle type="html">Local news, transport, science &amp;amp; culture from the '
           '&lt;em&gt;river city&lt;/em&gt;.</subtitle>\n'
           '<link rel="alternate" type="text/html" href="%s/"/>\n'
           '<link rel="self" type="application/atom+xml" href="%s/atom.xml"/>\n'
           '<id>tag:news.example.org,2026:feed</id>\n'
           '<updated>%s</updated>\n'
           '<author><name>The Editor</name><email>editor@example.org</email><uri>%s/</uri></author>\n'
           '<rights>Copyright 2026 Example News</rights>\n'
           '<generator uri="%s/feedgen" version="1.0">feedgen</generator>\n'
           '<logo>%s/logo.png</logo>\n<icon>%s/favicon.ico</icon>\n'
           '<category term="news" scheme="%s/sections" label="News"/>\n' % (
               SITE, SITE, iso8601(BASE_EPOCH, 0), SITE, SITE, MEDIA, MEDIA, SITE)]
    for i in range(count):
        s = Story(i)
        parts = ["<entry>\n"]
        if i % 2 == 0:
            parts.append('<title type="html">%s</title>\n' % xml_escape(xml_escape(s.title)))
        else:
            parts.append("<title>%s</title>\n" % xml_escape(s.title))
        parts.append('<link rel="alternate" type="text/html" href="%s"/>\n' % s.link)
        parts.append("<id>tag:news.example.org,2026:entry-%d</id>\n" % i)
        parts.append("<published>%s</published>\n<updated>%s</updated>\n" % (
            iso8601(s.epoch, i), iso8601(s.updated, i + 1)))
        parts.append("<author><name>%s</name><email>%s</email><uri>%s</uri></author>\n" % (
            xml_escape(s.author[0]), email(s.author), person_uri(s.author)))
        if s.contributor:
            parts.append("<contributor><name>%s</name></contributor>\n" % xml_escape(s.contributor[0]))
        for topic in s.topics:
            parts.append('<category term="%s" scheme="%s/topics" label="%s"/>\n' % (
                topic.lower(), SITE, topic))
        if s.has_enclosure:
            parts.append('<link rel="enclosure" type="audio/mpeg" length="%d" href="%s"/>\n' % (
                s.enclosure_length, s.enclosure_url))
        parts.append(media_rss(s, grouped=True))
        parts.append('<summary type="html">%s</summary>\n' % xml_escape(s.summary_html))
        parts.append('<content type="html"><![CDATA[%s]]></content>\n' % s.content_html)
        parts.append('<link rel="replies" type="text/html" href="%s#comments"/>\n'
                     "<slash:comments>%d</slash:comments>\n"
                     "<wfw:commentRss>%s/comments/feed</wfw:commentRss>\n</entry>\n" % (
                         s.link, s.comments, s.link))
        out.append("".join(parts))
    out.append("</feed>\n")
    return "".join(out)


def rdf(count):
    seq = "".join('<rdf:li rdf:resource="%s"/>\n' % Story(i).link for i in range(count))
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n'
           '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"'
           ' xmlns="http://purl.org/rss/1.0/" xmlns:dc="http://purl.org/dc/elements/1.1/"'
           ' xmlns:content="http://purl.org/rss/1.0/modules/content/"'
           ' xmlns:sy="http://purl.org/rss/1.0/modules/syndication/"'
           ' xmlns:slash="http://purl.org/rss/1.0/modules/slash/"'
           ' xmlns:wfw="http://wellformedweb.org/CommentAPI/">\n'
           '<channel rdf:about="%s/rss.rdf">\n'
           '<title>Example News &amp; Views</title>\n<link>%s/</link>\n'
           '<description>Local news, transport, science &amp; culture from the river city.</description>\n'
           '<dc:language>en-gb</dc:language>\n<dc:rights>Copyright 2026 Example News</dc:rights>\n'
           '<dc:publisher>Example News</dc:publisher>\n<dc:creator>The Editor (editor@example.org)</dc:creator>\n'
           '<dc:date>%s</dc:date>\n'
           '<sy:updatePeriod>hourly</sy:updatePeriod>\n<sy:updateFrequency>2</sy:updateFrequency>\n'
           '<image rdf:resource="%s/logo.png"/>\n'
           '<items>\n<rdf:Seq>\n%s</rdf:Seq>\n</items>\n</channel>\n'
           '<image rdf:about="%s/logo.png">\n<title>Example News</title>\n<link>%s/</link>\n'
           '<url>%s/logo.png</url>\n</image>\n' % (
               SITE, SITE, iso8601(BASE_EPOCH, 0), MEDIA, seq, MEDIA, SITE, MEDIA)]
    for i in range(count):
        s = Story(i)
        parts = ['<item rdf:about="%s">\n<title>%s</title>\n<link>%s</link>\n' % (
                     s.link, xml_escape(s.title), s.link),
                 "<description>%s</description>\n" % xml_escape(s.summary_html),
                 "<content:encoded><![CDATA[%s]]></content:encoded>\n" % s.content_html,
                 "<dc:date>%s</dc:date>\n" % iso8601(s.epoch, i),
                 "<dc:creator>%s (%s)</dc:creator>\n" % (xml_escape(s.author[0]), email(s.author))]
        if s.contributor:
            parts.append("<dc:contributor>%s</dc:contributor>\n" % xml_escape(s.contributor[0]))
        for topic in s.topics:
            parts.append("<dc:subject>%s</dc:subject>\n" % topic)
        parts.append("<slash:comments>%d</slash:comments>\n"
                     "<wfw:commentRss>%s/comments/feed</wfw:commentRss>\n</item>\n" % (
                         s.comments, s.link))
        out.append("".join(parts))
    out.append("</rdf:RDF>\n")
    return "".join(out)


def jsonfeed(count):
    items = []
    for i in range(count):
        s = Story(i)
        item = {
            "id": s.guid if i % 2 == 0 else 100000 + i,
            "url": s.link,
            "title": s.title,
            "summary": "%s. %s." % (words(i, 100, 12).capitalize(), words(i, 200, 9).capitalize()),
            "content_html": s.content_html,
            "date_published": iso8601(s.epoch, i),
            "date_modified": iso8601(s.updated, i + 1),
            "authors": [{"name": s.author[0], "url": person_uri(s.author)}],
            "tags": s.topics,
        }
        if i % 5 == 0:
            del item["content_html"]
            item["content_text"] = "%s.\n\n%s & %s." % (
                words(i, 2000, 20).capitalize(), words(i, 2100, 15).capitalize(), words(i, 2200, 5))
        if s.has_enclosure:
            item["attachments"] = [{"url": s.enclosure_url, "mime_type": "audio/mpeg",
                                    "size_in_bytes": s.enclosure_length,
                                    "duration_in_seconds": 300 + mix(i, 17) % 5400}]
        items.append(item)
    feed = {
        "version": "https://jsonfeed.org/version/1.1",
        "title": "Example News & Views",
        "home_page_url": SITE + "/",
        "feed_url": SITE + "/feed.json",
        "description": "Local news, transport, science & culture from the river city.",
        "icon": MEDIA + "/logo.png",
        "favicon": MEDIA + "/favicon.ico",
        "language": "en-GB",
        "authors": [{"name": "The Editor", "url": SITE + "/"}],
        "items": items,
    }
    return json.dumps(feed, ensure_ascii=False, indent=1) + "\n"


def xhtml(count):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n'
           '<feed xmlns="http://www.w3.org/2005/Atom" xml:lang="en-GB">\n'
           '<title>Example News in brief</title>\n'
           '<link rel="alternate" type="text/html" href="%s/brief/"/>\n'
           '<id>tag:news.example.org,2026:brief</id>\n<updated>%s</updated>\n'
           '<author><name>The Editor</name></author>\n' % (SITE, iso8601(BASE_EPOCH, 0))]
    for i in range(count):
        s = Story(i)
        y = civil(s.epoch)[0]
        out.append(
            '<entry>\n<title>%s</title>\n<link rel="alternate" type="text/html" href="%s"/>\n'
            '<id>tag:news.example.org,2026:brief-%d</id>\n<updated>%s</updated>\n'
            '<content type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml" class="brief" id="b%d">'
            '<p class="lead" lang="en">%s, <a href="%s" title="%s" rel="bookmark">%s</a> %s.</p>'
            '<p><img src="%s/img/%04d/%d-s.jpg" alt="%s" width="320" height="180" class="thumb"/>'
            '<em class="note">%s</em> &amp; %s.</p></div></content>\n</entry>\n' % (
                xml_escape(s.title), s.link, i, iso8601(s.updated, i), i,
                words(i, 100, 8).capitalize(), s.link, words(i, 200, 3), words(i, 300, 2), words(i, 400, 6),
                MEDIA, y, i, words(i, 500, 3), words(i, 600, 3), words(i, 700, 4)))
    out.append("</feed>\n")
    return "".join(out)


FORMATS = (("rss2", rss2, "xml"), ("atom", atom, "xml"), ("rdf", rdf, "xml"), ("jsonfeed", jsonfeed, "json"),
           ("xhtml", xhtml, "xml"))


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    outdir = argv[1]
    counts = [int(c) for c in argv[2:]] or [1000, 4000, 16000]
    os.makedirs(outdir, exist_ok=True)
    for name, build, extension in FORMATS:
        for count in counts:
            path = os.path.join(outdir, "%s-%d.%s" % (name, count, extension))
            data = build(count).encode("utf-8")
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
            print("%s %d items %d bytes (%.0f bytes per item)" % (path, count, len(data), len(data) / count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
