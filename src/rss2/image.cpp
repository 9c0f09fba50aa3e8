/*
 * Reads the channel's logo from the child elements of an image element. Texts are returned as
 * extracted, while width and height go through a shared helper that supplies a default.
 */
#include "image.h"

#include "../dump_p.h"

namespace Rivora {
namespace RSS2 {

namespace {

// The fallback replaces missing, non-numeric, negative and overflowing text, since the conversion
// is unsigned. With fallback 88, "120" gives 120 and "-5" gives 88; "0" is a valid number and
// stays 0.
unsigned int dimension(const QString &text, unsigned int fallback)
{
    bool ok = false;
    const unsigned int value = text.toUInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

Image::Image() = default;

Image::Image(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Image::url() const
{
    return extractElementTextNS(QString(), QStringLiteral("url"));
}

QString Image::title() const
{
    return extractElementTextNS(QString(), QStringLiteral("title"));
}

QString Image::link() const
{
    return extractElementTextNS(QString(), QStringLiteral("link"));
}

QString Image::description() const
{
    return extractElementTextNS(QString(), QStringLiteral("description"));
}

unsigned int Image::width() const
{
    return dimension(extractElementTextNS(QString(), QStringLiteral("width")), 88);
}

unsigned int Image::height() const
{
    return dimension(extractElementTextNS(QString(), QStringLiteral("height")), 31);
}

QString Image::debugInfo() const
{
    QString info = QStringLiteral("### Image: ###################\n");
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "link: #", link());
    appendDumpLine(info, "description: #", description());
    appendDumpLine(info, "url: #", url());
    // Sizes come from the accessors, so an image without them is dumped as 88 and 31.
    appendDumpLine(info, "width: #", QString::number(width()));
    appendDumpLine(info, "height: #", QString::number(height()));
    info += QLatin1String("### Image end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora
