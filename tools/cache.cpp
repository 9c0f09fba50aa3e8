/*
 * Keeps one JSON file per URL in a folder, named by a hash of the normalized URL. Loading and
 * storing derive the path and the "url" member from the same key, which lets a load check that the
 * file belongs to the URL asked for. Fields that are empty are left out on storing and read back
 * as empty. The folder must exist before an entry can be stored, which open() sees to.
 */
#include "cache.h"

#include <rivora/network/networkretriever.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Entries beyond this are not ours.
constexpr qint64 maximumEntrySize = 64 * 1024;

// Two spellings of one URL share their entry.
QString key(const QUrl &url)
{
    // The file name and the "url" member both rest on this text, so changing its form makes
    // existing entries unreachable.
    return Rivora::normalizedUrl(url).toString(QUrl::FullyEncoded);
}

} // namespace

Cache::Cache(const QString &dir)
    : m_dir(dir)
{
}

bool Cache::open(QString *error)
{
    // mkpath() also succeeds for a folder that is already there, so the permission needs its own
    // check.
    if (QDir().mkpath(m_dir) && QFileInfo(m_dir).isWritable())
        return true;
    *error = QStringLiteral("cannot create or write to the folder %1").arg(m_dir);
    return false;
}

QString Cache::pathOf(const QUrl &url) const
{
    const QByteArray hash = QCryptographicHash::hash(key(url).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(m_dir).filePath(QString::fromLatin1(hash) + QLatin1String(".json"));
}

CacheEntry Cache::load(const QUrl &url, QString *warning) const
{
    const QString path = pathOf(url);
    QFile file(path);
    if (!file.exists())
        return CacheEntry();
    // Returns a new empty entry, so a caller doesn't get one that is filled in part.
    const auto damaged = [&] {
        *warning = QStringLiteral("ignoring the damaged cache entry %1").arg(path);
        return CacheEntry();
    };
    // The size is checked before anything is read: 65536 bytes pass, 65537 do not.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumEntrySize)
        return damaged();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject object = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || object.value(QLatin1String("url")).toString() != key(url))
        return damaged();
    CacheEntry entry;
    // A missing member is fine and leaves the value empty; one of another type, such as a number
    // for "etag", makes the whole entry damaged.
    const auto text = [&](const char *name, QString *value) {
        const QJsonValue member = object.value(QLatin1String(name));
        if (member.isUndefined())
            return true;
        *value = member.toString();
        return member.isString();
    };
    QString eTag, lastModified, finalUrl, discovered, retryAt;
    if (!text("etag", &eTag) || !text("lastModified", &lastModified) || !text("finalUrl", &finalUrl)
        || !text("discovered", &discovered) || !text("retryAt", &retryAt))
        return damaged();
    entry.eTag = eTag.toLatin1();
    entry.lastModified = lastModified.toLatin1();
    entry.finalUrl = QUrl(finalUrl, QUrl::StrictMode);
    entry.discovered = QUrl(discovered, QUrl::StrictMode);
    if (!retryAt.isEmpty()) {
        entry.retryAt = QDateTime::fromString(retryAt, Qt::ISODate);
        if (!entry.retryAt.isValid())
            return damaged();
    }
    // An empty QUrl is invalid too, so validity counts only where the file held some text.
    if ((!finalUrl.isEmpty() && !entry.finalUrl.isValid()) || (!discovered.isEmpty() && !entry.discovered.isValid()))
        return damaged();
    return entry;
}

bool Cache::store(const QUrl &url, const CacheEntry &entry, QString *error) const
{
    QJsonObject object{{QStringLiteral("url"), key(url)}};
    if (!entry.eTag.isEmpty())
        object.insert(QStringLiteral("etag"), QString::fromLatin1(entry.eTag));
    if (!entry.lastModified.isEmpty())
        object.insert(QStringLiteral("lastModified"), QString::fromLatin1(entry.lastModified));
    if (!entry.finalUrl.isEmpty())
        object.insert(QStringLiteral("finalUrl"), key(entry.finalUrl));
    if (!entry.discovered.isEmpty())
        object.insert(QStringLiteral("discovered"), key(entry.discovered));
    // Stored in UTC and in whole seconds: 12:00:00.750 reads back as 12:00:00.
    if (entry.retryAt.isValid())
        object.insert(QStringLiteral("retryAt"), entry.retryAt.toUTC().toString(Qt::ISODate));
    const QString path = pathOf(url);
    QSaveFile file(path);
    // Only commit() puts the new file in place of the old one. If a step fails, the later ones are
    // skipped and errorString() tells of that failure.
    if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0
        && file.commit())
        return true;
    *error = QStringLiteral("cannot write the cache entry %1: %2").arg(path, file.errorString());
    return false;
}
