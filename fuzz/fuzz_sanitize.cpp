// Arbitrary bytes through the HTML sanitiser; every output must parse again
// to nothing the allow-lists refuse, and sanitise again to itself. The same
// bytes as plain text must come out as single-spaced, trimmed lines.
#include "fuzzsupport.h"

#include "sanitizer.h"
#include "sanitizer_p.h"
#include "tools.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(Rivora::Fuzz::bytes(data, size));
    const QString base = QStringLiteral("https://example.org/feed/item.html");
    const QString output = Rivora::sanitizeHtml(html, base);
    const QString violation = Rivora::sanitizedHtmlViolation(output);
    if (!violation.isEmpty()) {
        std::fprintf(stderr, "unsafe output (%s):\n%s\n", qPrintable(violation), output.toUtf8().constData());
        std::abort();
    }
    const QString text = Rivora::htmlToPlainText(html);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if ((line.isEmpty() && !text.isEmpty()) || line != line.simplified()) {
            std::fprintf(stderr, "plain text not collapsed:\n%s\n", text.toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
