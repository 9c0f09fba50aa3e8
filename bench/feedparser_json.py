#!/usr/bin/python3
"""Reads a feed file with python3-feedparser and prints the fields that
`rivora --json` prints, as one JSON object: the other side of
scripts/compare-feedparser.sh."""

import calendar
import json
import sys
import time

import feedparser


def date(parsed):
    if not parsed:
        return None
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(calendar.timegm(parsed)))


def people(entry, key):
    result = []
    for person in entry.get(key, []) or []:
        result.append({"name": person.get("name"), "uri": person.get("href"), "email": person.get("email")})
    return result


def categories(entry):
    return [{"term": t.get("term"), "scheme": t.get("scheme"), "label": t.get("label")}
            for t in entry.get("tags", []) or []]


def image(record):
    if not record:
        return None
    if isinstance(record, str):
        return {"url": record, "title": None, "link": None, "description": None, "width": 0, "height": 0}
    return {"url": record.get("href") or record.get("url"), "title": record.get("title"),
            "link": record.get("link"), "description": record.get("description"),
            "width": int(record.get("width", 0) or 0), "height": int(record.get("height", 0) or 0)}


def count(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return -1


def main(path):
    d = feedparser.parse(path)
    f = d.feed
    items = []
    for e in d.entries:
        content = e.get("content")
        items.append({
            "id": e.get("id"),
            "title": e.get("title"),
            "link": e.get("link"),
            "description": e.get("summary"),
            "content": content[0].get("value") if content else None,
            "datePublished": date(e.get("published_parsed")),
            "dateUpdated": date(e.get("updated_parsed")),
            "authors": people(e, "authors") + people(e, "contributors"),
            "language": e.get("language"),
            "categories": categories(e),
            "enclosures": [{"url": x.get("href"), "title": x.get("title"), "type": x.get("type"),
                            "length": count(x.get("length")), "duration": e.get("itunes_duration")}
                           for x in e.get("enclosures", []) or []],
            "commentsCount": count(e.get("slash_comments")),
            "commentsLink": e.get("comments"),
            "commentsFeed": e.get("wfw_commentrss"),
            "commentPostUri": e.get("wfw_comment"),
        })
    out = {
        "format": d.get("version"),
        "title": f.get("title"),
        "link": f.get("link"),
        "description": f.get("subtitle"),
        "language": f.get("language"),
        "copyright": f.get("rights"),
        "authors": people(f, "authors") + people(f, "contributors"),
        "categories": categories(f),
        "image": image(f.get("image") or f.get("logo")),
        "icon": image(f.get("icon")),
        "items": items,
    }
    json.dump(out, sys.stdout, ensure_ascii=False)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main(sys.argv[1])
