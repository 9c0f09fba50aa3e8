// Fetches a feed over HTTP (or the feed a page advertises) with a Loader and
// a NetworkRetriever on the application's event loop, and prints its items.
#include <rivora/network/networkretriever.h>
#include <rivora/rivora.h>

#include <QCoreApplication>
#include <QTextStream>
#include <QUrl>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: loadfeed URL\n";
        return 2;
    }
    const QUrl url(QString::fromLocal8Bit(argv[1]));

    // The loader owns the retriever, deletes it when the bytes are in, and
    // deletes itself after loadingComplete(): neither is deleted by us.
    auto *retriever = new Rivora::NetworkRetriever;
    retriever->setTimeout(20000);
    Rivora::Loader *loader = Rivora::Loader::create();
    loader->setRecovery(true); // read broken feeds as readers do

    // The loader's pointer is valid only during this call.
    QObject::connect(loader, &Rivora::Loader::loadingComplete, &app,
        [](Rivora::Loader *loader, const Rivora::FeedPtr &feed, Rivora::ErrorCode error) {
            QTextStream out(stdout);
            QTextStream err(stderr);
            if (error != Rivora::Success) {
                err << Rivora::errorCodeName(error) << ": " << loader->errorString() << '\n';
                if (!loader->discoveredFeedURL().isEmpty())
                    err << "the page advertises " << loader->discoveredFeedURL().toString(QUrl::FullyEncoded) << '\n';
                QCoreApplication::exit(1);
                return;
            }
            const auto response = loader->retrieverDetails().value<Rivora::NetworkResponse>();
            out << Rivora::htmlToPlainText(feed->title()) << " (HTTP " << response.status << ", ETag " << response.eTag
                << ")\n";
            for (const Rivora::ItemPtr &item : feed->items())
                out << "- " << Rivora::htmlToPlainText(item->title()) << " <" << item->link() << ">\n";
            QCoreApplication::exit(0);
        });

    loader->loadFrom(url, retriever);
    return app.exec(); // the load runs on this event loop
}
