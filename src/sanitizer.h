#ifndef RIVORA_SANITIZER_H
#define RIVORA_SANITIZER_H

#include "rivora_export.h"

#include <QString>

namespace Rivora {

// Feed texts are HTML exactly as the feed wrote them, script included: run
// them through sanitizeHtml() before showing them in a page or a web view.
//
// Parses html as an HTML fragment and writes it back keeping only plain text
// and layout elements with a short list of attributes; scripts, styles,
// frames, plug-ins, forms, SVG and MathML go with their content, other
// unknown elements give up their tags but keep their text. URLs are resolved
// against baseUrl (when it is given) and kept only for http, https and mailto,
// and data:image/ in img src; links get rel="nofollow noopener". Text and
// attribute values come out fully escaped, comments do not come out.
// Nesting deeper than a few hundred levels is flattened. A null string gives
// a null string.
RIVORA_EXPORT QString sanitizeHtml(const QString &html, const QString &baseUrl = QString());

// Where a URL goes, which decides the schemes it may have.
enum UrlUse { LinkUrl, ImageUrl };

// A URL as sanitizeHtml() keeps it in a link (or an img src): tabs, newlines
// and surrounding spaces taken out, resolved against baseUrl when it is
// relative and a base is given, and null unless its scheme is http, https or
// mailto, or it is a data:image/ URL of an ImageUrl. A null string gives a
// null string.
RIVORA_EXPORT QString sanitizeUrl(const QString &url, const QString &baseUrl = QString(), UrlUse use = LinkUrl);

} // namespace Rivora

#endif
