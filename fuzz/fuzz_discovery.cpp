// Arbitrary bytes as a page: discovery must finish, and every link it gives
// must be an absolute URL, since the page's address is one.
#include "fuzzsupport.h"

#include "documentsource.h"
#include "pagediscovery.h"

#include <QByteArray>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray page = Rivora::Fuzz::bytes(data, size);
    const QUrl pageUrl(QStringLiteral("https://example.org/blog/index.html"));
    const Rivora::PageDiscovery discovery(page, pageUrl);
    QList<Rivora::DiscoveredLink> links = discovery.feeds();
    links += discovery.icons();
    for (const Rivora::DiscoveredLink &link : links) {
        if (!link.url().isValid() || link.url().scheme().isEmpty()) {
            std::fprintf(stderr, "relative or invalid link: %s\n", qPrintable(link.url().toString()));
            std::abort();
        }
    }
    Rivora::PageDiscovery::isHtml(Rivora::DocumentSource(page, pageUrl.toString()));
    return 0;
}
