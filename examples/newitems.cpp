// Fetches several feeds at once with a FeedFetcher that remembers them in a
// database of a folder, and prints only the items not seen in earlier runs.
#include <rivora/network/feedfetcher.h>
#include <rivora/network/sqlitestatestore.h>
#include <rivora/rivora.h>

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: newitems DIR URL...\n";
        return 2;
    }
    Rivora::SqliteStateStore store;
    QString error;
    if (!store.open(QString::fromLocal8Bit(argv[1]), &error)) {
        QTextStream(stderr) << error << '\n';
        return 2;
    }
    QList<Rivora::FetchSource> sources;
    for (int i = 2; i < argc; ++i) {
        const QString url = QString::fromLocal8Bit(argv[i]);
        sources.append({url, QUrl(url), QString()});
    }

    Rivora::FeedFetcher fetcher;
    fetcher.setJobs(8); // transfers at once, two per host at most
    fetcher.setStateStore(&store); // validators, due times, the items seen
    fetcher.setOnlyNew(true); // each feed keeps only its new and changed items
    int status = 0;
    QObject::connect(
        &fetcher, &Rivora::FeedFetcher::sourceFinished, &app, [&](int index, const Rivora::FetchResult &result) {
            QTextStream out(stdout);
            if (result.failed()) {
                QTextStream(stderr) << sources.at(index).name << ": " << Rivora::fetchOutcomeName(result.outcome)
                                    << ": " << result.error << '\n';
                status = result.exitStatus();
            } else if (result.feed) {
                for (const Rivora::ItemPtr &item : result.feed->items())
                    out << Rivora::htmlToPlainText(item->title()) << " <" << item->link() << ">\n";
            }
        });
    QObject::connect(&fetcher, &Rivora::FeedFetcher::finished, &app, &QCoreApplication::quit);
    fetcher.fetch(sources);
    app.exec();
    return status;
}
