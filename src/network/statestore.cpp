#include "statestore_p.h"

#include "networkretriever.h"

namespace Rivora {
namespace StateColumns {

const char *const sources = "url, final_url, discovered, etag, last_modified, status, checked, due, retry_at,"
                            " moved_to, title, site_link, failures, last_error, feed_interval, skip_hours,"
                            " skip_days";

namespace {

QVariant text(const QString &value)
{
    return value.isEmpty() ? QVariant(QVariant::String) : QVariant(value);
}

QVariant bytes(const QByteArray &value)
{
    return value.isEmpty() ? QVariant(QVariant::ByteArray) : QVariant(value);
}

} // namespace

bool migrate(int found, int schemaVersion, const char *const migrations[],
    const std::function<bool(const QString &, QString *)> &exec, QString *error)
{
    if (found > schemaVersion || found < 0) {
        *error = QStringLiteral("the database has schema version %1, newer than this program's %2")
                     .arg(found)
                     .arg(schemaVersion);
        return false;
    }
    for (int step = found; step < schemaVersion; ++step) {
        for (const QString &statement : QString::fromLatin1(migrations[step]).split(QLatin1Char(';'))) {
            if (!exec(statement, error))
                return false;
        }
    }
    return true;
}

QHash<QString, QByteArray> readItems(QSqlQuery &query)
{
    QHash<QString, QByteArray> known;
    while (query.next())
        known.insert(query.value(0).toString(), query.value(1).toByteArray());
    query.finish();
    return known;
}

QString key(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

QVariant instant(const QDateTime &when)
{
    return when.isValid() ? QVariant(when.toSecsSinceEpoch()) : QVariant(QVariant::LongLong);
}

QDateTime instant(const QVariant &value)
{
    return value.isNull() ? QDateTime() : QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

QByteArray validator(const QVariant &value)
{
    const QByteArray bytes = value.toByteArray();
    return NetworkRetriever::acceptsValidator(bytes) ? bytes : QByteArray();
}

QVariantList values(const SourceState &state)
{
    return {key(state.url), text(key(state.finalUrl)), text(key(state.discovered)), bytes(validator(state.eTag)),
        bytes(validator(state.lastModified)), state.status, instant(state.checked), instant(state.due),
        instant(state.retryAt), text(key(state.movedTo)), text(state.title), text(state.siteLink), state.failures,
        text(state.lastError), state.feedInterval, state.skipHours, state.skipDays};
}

SourceState read(const QSqlQuery &query)
{
    SourceState state;
    state.url = QUrl(query.value(0).toString(), QUrl::StrictMode);
    state.finalUrl = QUrl(query.value(1).toString(), QUrl::StrictMode);
    state.discovered = QUrl(query.value(2).toString(), QUrl::StrictMode);
    state.eTag = validator(query.value(3));
    state.lastModified = validator(query.value(4));
    state.status = query.value(5).toInt();
    state.checked = instant(query.value(6));
    state.due = instant(query.value(7));
    state.retryAt = instant(query.value(8));
    state.movedTo = QUrl(query.value(9).toString(), QUrl::StrictMode);
    state.title = query.value(10).toString();
    state.siteLink = query.value(11).toString();
    state.failures = query.value(12).toInt();
    state.lastError = query.value(13).toString();
    state.feedInterval = query.value(14).toLongLong();
    state.skipHours = query.value(15).toInt();
    state.skipDays = query.value(16).toInt();
    return state;
}

} // namespace StateColumns
} // namespace Rivora
