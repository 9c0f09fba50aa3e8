// Arbitrary bytes handed to a Loader by a retriever, so that whatever does
// not parse goes through feed link discovery.
#include "fuzzsupport.h"

#include "dataretriever.h"
#include "feed.h"
#include "loader.h"

#include <QByteArray>
#include <QUrl>

namespace {

// Keeps the bytes in a member and emits that, as a retriever with its own
// buffer would; the loader must not read them after deleting it.
class BytesRetriever : public Rivora::DataRetriever
{
public:
    explicit BytesRetriever(const QByteArray &data)
        : m_data(data)
    {
    }

    void retrieve(const QUrl &) override { Q_EMIT dataRetrieved(m_data, true); }

    int errorCode() const override { return 0; }

    void abort() override {}

private:
    QByteArray m_data;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = Rivora::Fuzz::bytes(data, size);
    // Seeds start with markup and load from a fixed page; a first byte with
    // the high bit set carries its own page URL of up to 127 bytes.
    QUrl page(QStringLiteral("http://example.org/blog/index.html"));
    if (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.at(0)) & 0x80)) {
        const int length = static_cast<unsigned char>(bytes.at(0)) & 0x7F;
        page = QUrl(QString::fromLatin1(bytes.mid(1, length)));
        bytes = bytes.mid(1 + length);
    }

    Rivora::Loader *loader = Rivora::Loader::create();
    QObject::connect(loader, &Rivora::Loader::loadingComplete,
        [](Rivora::Loader *done, const Rivora::FeedPtr &feed, Rivora::ErrorCode) {
            Rivora::Fuzz::readFeed(feed);
            (void)done->errorCode();
            (void)done->retrieverError();
            (void)done->discoveredFeedURL().toString();
        });
    loader->loadFrom(page, new BytesRetriever(bytes));
    return 0;
}
