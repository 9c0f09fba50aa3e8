// Arbitrary bytes through recovery (with a charset hint chosen by the first
// byte), then every accessor and the diagnostics.
#include "fuzzsupport.h"

#include "documentsource.h"
#include "parsercollection.h"
#include "xml/xmlrepair_p.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const hints[] = {
        "", "", "", "", "ISO-8859-1", "utf-8", "UTF-16BE", "UTF-32LE", "windows-1252", "x-unknown"};
    const QByteArray bytes = Rivora::Fuzz::bytes(data + 1, size - 1);
    Rivora::DocumentSource source(bytes, QStringLiteral("http://example.org/feed.xml"));
    source.setCharsetHint(hints[data[0] % (sizeof(hints) / sizeof(hints[0]))]);
    source.setRecovery(true);
    Rivora::Fuzz::readFeed(Rivora::parse(source));
    const Rivora::DocumentSource::ParseError error = source.parseError();
    for (const Rivora::DocumentSource::Repair &repair : source.repairs()) {
        // Places count from line 1, column 1.
        if (repair.line < 1 || repair.column < 1)
            std::abort();
        Rivora::DocumentSource::repairDescription(repair.kind);
    }
    if (source.asByteArray() != bytes || (error.isNull() && source.asDomDocument().isNull()))
        std::abort();
    // The passes on their own, over bytes that need not be UTF-8.
    for (const bool full : {false, true}) {
        const Rivora::XmlRepair repair = Rivora::repairXml(bytes, full);
        for (const Rivora::XmlRepair::Mark &mark : repair.repairs) {
            if (mark.offset < 0 || mark.offset > bytes.size())
                std::abort();
        }
    }
    return 0;
}
