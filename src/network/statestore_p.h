#ifndef RIVORA_NETWORK_STATESTORE_P_H
#define RIVORA_NETWORK_STATESTORE_P_H

#include "feedfetcher.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <functional>

// What the SQL state stores share: the columns of a source and how its
// state is written to them and read back.
namespace Rivora {
namespace StateColumns {

// The columns of the sources table, in the order of values() and read().
extern const char *const sources;

// Items of one source read back at most; a larger history is not ours.
constexpr int maximumItemsRead = 50000;

QString key(const QUrl &url);
QVariant instant(const QDateTime &when);
QDateTime instant(const QVariant &value);
// A validator as stored: refused when it could not be sent.
QByteArray validator(const QVariant &value);

// Refuses a schema version newer than schemaVersion and runs the migrations
// from found on, each statements separated by ';', through exec.
bool migrate(int found, int schemaVersion, const char *const migrations[],
    const std::function<bool(const QString &, QString *)> &exec, QString *error);

// The rows of an executed items query, key then content hash.
QHash<QString, QByteArray> readItems(QSqlQuery &query);

// The values of state for the columns, to bind in their order.
QVariantList values(const SourceState &state);
// The state of the row of query whose first columns are the columns.
SourceState read(const QSqlQuery &query);

} // namespace StateColumns
} // namespace Rivora

#endif
