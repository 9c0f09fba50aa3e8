// A base and a reference, split at the first newline, through the URL
// resolver; its result must be a fixed point and split back losslessly.
#include "fuzzsupport.h"

#include "url_p.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Rivora::Fuzz::bytes(data, size);
    const int newline = input.indexOf('\n');
    // A base is itself resolved first, as nested xml:base values are.
    const QString base =
        Rivora::resolveUrl(QString(), QString::fromUtf8(newline < 0 ? QByteArray() : input.left(newline)));
    const QString reference = QString::fromUtf8(newline < 0 ? input : input.mid(newline + 1));
    const QString resolved = Rivora::resolveUrl(base, reference);
    if (Rivora::UrlParts::split(resolved).toString() != resolved)
        std::abort();
    if (Rivora::UrlParts::split(resolved).hasScheme && Rivora::resolveUrl(base, resolved) != resolved)
        std::abort();
    return 0;
}
