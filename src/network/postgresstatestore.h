#ifndef RIVORA_NETWORK_POSTGRESSTATESTORE_H
#define RIVORA_NETWORK_POSTGRESSTATESTORE_H

#include "feedfetcher.h"
#include "rivoranetwork_export.h"

#include <QByteArray>
#include <QHash>
#include <QScopedPointer>
#include <QString>

namespace Rivora {

// A FetchStateStore in a PostgreSQL database, through Qt SQL's QPSQL
// driver, with the tables of SqliteStateStore. Many processes on many
// machines share it: claim() takes a lease on the source's row that expires
// unless renewed (the store renews its leases while it lives, so a dead
// process's sources are fetched again once its leases run out), waiting
// while another holds it; each commit is one transaction that ends the
// lease. Times of leases are the server's, so clocks of workers may differ.
class RIVORA_NETWORK_EXPORT PostgresStateStore : public FetchStateStore
{
public:
    static constexpr int schemaVersion = 1;
    // Seconds a lease lasts unless renewed; a "lease" query item of the
    // database URL sets another.
    static constexpr int defaultLease = 60;
    // Results recorded for runs (see commit()) are kept this long.
    static constexpr int keptResultDays = 7;

    PostgresStateStore();
    ~PostgresStateStore() override;

    // Whether name is a database URL: postgresql://USER[:PASSWORD]@HOST[:PORT]/DB.
    static bool isDatabaseUrl(const QString &name);

    // Connects to the database of url, creating the tables when missing.
    // False with *error set when it cannot.
    bool open(const QString &url, QString *error);

    // Every source the database holds a state of, in the order of their URLs.
    QList<SourceState> sources();

    SourceState claim(const QUrl &url, QString *warning) override;
    QHash<QString, QByteArray> items(const QUrl &url, QString *warning) override;
    bool commit(const SourceState &state, const QVector<ItemRecord> &seen, QString *error) override;
    void release(const QUrl &url) override;

    // As commit(), and in the same transaction records result under run:
    // what a task that is run again gives for source instead of fetching it.
    bool commit(const SourceState &state, const QVector<ItemRecord> &seen, const QString &run, const QString &source,
        const QByteArray &result, QString *error);
    // The results recorded under run, by source.
    QHash<QString, QByteArray> results(const QString &run, QString *error);

private:
    Q_DISABLE_COPY(PostgresStateStore)

    class Private;
    QScopedPointer<Private> d;
};

} // namespace Rivora

#endif
