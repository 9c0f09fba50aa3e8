#ifndef RIVORA_NETWORK_SQLITESTATESTORE_H
#define RIVORA_NETWORK_SQLITESTATESTORE_H

#include "feedfetcher.h"
#include "rivoranetwork_export.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>

namespace Rivora {

// A FetchStateStore in one SQLite file of a folder, through Qt SQL. Several
// processes may use the same folder at once: the file is in WAL mode, waits
// for a lock up to busyTimeout, and each commit is one transaction.
//
// Nothing in the folder is trusted: the database and its companion files
// must be regular files with one link (no symlink, FIFO or device), and the
// JSON entries of the older cache folder, read into the database once, are
// opened without following links and read only up to a small size.
class RIVORA_NETWORK_EXPORT SqliteStateStore : public FetchStateStore
{
public:
    static constexpr int schemaVersion = 1;
    static constexpr int busyTimeout = 30000;
    // Items of a feed unseen this long, beyond its newest keptItems, go.
    static constexpr int pruneDays = 90;
    static constexpr int keptItems = 5000;

    SqliteStateStore();
    ~SqliteStateStore() override;

    // The database's name in the folder.
    static QString fileName();

    // Opens the database in dir, creating dir (mode 0700) and the database
    // when missing and bringing an older schema up to date. False with
    // *error set when it cannot.
    bool open(const QString &dir, QString *error);

    // What opening found and skipped (entries of the older cache), once.
    QStringList takeWarnings();

    // Every source the database holds, in the order of their URLs.
    QList<SourceState> sources();

    SourceState claim(const QUrl &url, QString *warning) override;
    QHash<QString, QByteArray> items(const QUrl &url, QString *warning) override;
    bool commit(const SourceState &state, const QVector<ItemRecord> &seen, QString *error) override;

private:
    Q_DISABLE_COPY(SqliteStateStore)

    class Private;
    QScopedPointer<Private> d;
};

} // namespace Rivora

#endif
