#ifndef RIVORA_TOOL_CACHE_H
#define RIVORA_TOOL_CACHE_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

// What the cache remembers of one URL.
struct CacheEntry {
    QByteArray eTag;
    QByteArray lastModified;
    // Where the last answer came from, after redirects.
    QUrl finalUrl;
    // The feed the page at this URL advertised, for a 304 to the page.
    QUrl discovered;
    // Until when the server asked us to wait (Retry-After with 429 or 503).
    QDateTime retryAt;
};

// The --cache folder: one small JSON file per URL, replaced atomically, so a
// crash mid-run leaves the old entry.
class Cache
{
public:
    explicit Cache(const QString &dir);

    // Creates the folder if missing; false with *error set when it cannot.
    bool open(QString *error);

    // The entry of url; an empty one when there is none. A damaged entry is
    // never trusted: it reads as none, with *warning set.
    CacheEntry load(const QUrl &url, QString *warning) const;

    // false with *error set when the entry could not be written.
    bool store(const QUrl &url, const CacheEntry &entry, QString *error) const;

private:
    QString pathOf(const QUrl &url) const;

    QString m_dir;
};

#endif
