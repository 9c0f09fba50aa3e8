#include <rivora/network/networkretriever.h>
#include <rivora/rivora.h>

#include <QCoreApplication>

#include <cstdio>

// A load that fails at once (nothing listens on port 1) shows the retriever
// and the loader working together from the installed package.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto *retriever = new Rivora::NetworkRetriever;
    retriever->setTimeout(5000);
    QObject::connect(retriever, &Rivora::NetworkRetriever::finished,
        [](const Rivora::NetworkResponse &response) { std::printf("retriever error %d\n", response.errorCode); });
    Rivora::Loader *loader = Rivora::Loader::create();
    QObject::connect(
        loader, &Rivora::Loader::loadingComplete, [](Rivora::Loader *, Rivora::FeedPtr, Rivora::ErrorCode error) {
            std::printf("outcome %d\n", int(error));
            QCoreApplication::exit(0);
        });
    loader->loadFrom(QUrl(QStringLiteral("http://127.0.0.1:1/feed.xml")), retriever);
    return QCoreApplication::exec();
}
