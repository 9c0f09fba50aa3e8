"""Key-by-key comparison of rivora.feedparser with Debian's feedparser.

Values are compared as a script reads them: HTML fields by their text
(the two sanitisers write equivalent markup differently), dates as
seconds since the epoch, tags, enclosures and content by their fields.
"""

import calendar
import collections
import html
import re
import warnings

ENTRY_KEYS = ("title", "link", "id", "published_parsed", "updated_parsed", "author", "tags", "enclosures",
              "summary", "content")
FEED_KEYS = ("title", "link", "id", "published_parsed", "updated_parsed", "author", "tags", "summary")


def _text(value):
    if value is None:
        return None
    return " ".join(html.unescape(re.sub(r"<[^>]*>", " ", value)).split())


def _value(record, key):
    value = record.get(key)
    if key in ("title", "summary"):
        return _text(value)
    if key == "tags":
        return [(t.get("term"), t.get("scheme"), t.get("label")) for t in value or []]
    if key == "enclosures":
        return [(e.get("href"), e.get("type"), e.get("length")) for e in value or []]
    if key == "content":
        return [(c.get("type"), _text(c.get("value"))) for c in value or []]
    if key.endswith("_parsed"):
        return calendar.timegm(value) if value else None
    return value


def compare(reference, ours, name):
    """Counts per key of (agreements, comparisons) and the keys that differ,
    for one document: reference is feedparser's result, ours rivora's."""
    counts = collections.defaultdict(lambda: [0, 0])
    differ = set()

    def check(key, a, b):
        counts[key][1] += 1
        if a == b:
            counts[key][0] += 1
        else:
            differ.add((key, name))

    check("version", reference.get("version"), ours.get("version"))
    check("bozo", bool(reference.get("bozo")), bool(ours.get("bozo")))
    check("entries", len(reference.entries), len(ours.entries))
    for key in FEED_KEYS:
        check("feed." + key, _value(reference.feed, key), _value(ours.feed, key))
    for a, b in zip(reference.entries, ours.entries):
        for key in ENTRY_KEYS:
            check("entry." + key, _value(a, key), _value(b, key))
    return counts, differ


def compare_files(paths, reference_parse, our_parse):
    totals = collections.defaultdict(lambda: [0, 0])
    differ = set()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for path in paths:
            counts, found = compare(reference_parse(str(path)), our_parse(str(path)), path.name)
            for key, (agree, total) in counts.items():
                totals[key][0] += agree
                totals[key][1] += total
            differ |= found
    return totals, differ
