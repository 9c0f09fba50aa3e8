#ifndef RIVORA_TOOLS_H
#define RIVORA_TOOLS_H

#include "global.h"

#include <QString>

namespace Rivora {

// Which date reader parseDate() tries first.
enum DateFormat { ISODate = 0, RFCDate = 1 };

// Dates are seconds since 1970-01-01T00:00:00 UTC; 0 means none. A date
// without a time of day reads as noon UTC of that day.
RIVORA_EXPORT uint parseISODate(const QString &str);
RIVORA_EXPORT uint parseRFCDate(const QString &str);
RIVORA_EXPORT uint parseDate(const QString &str, DateFormat hint = RFCDate);

// "ddd MMM d HH:mm:ss yyyy" in UTC with English names; null for 0.
RIVORA_EXPORT QString dateTimeToString(uint date);

// Replaces HTML character references (named ones and numeric ones ended by
// a semicolon); anything else stays as written.
RIVORA_EXPORT QString resolveEntities(const QString &str);

RIVORA_EXPORT QString escapeSpecialCharacters(const QString &str);
RIVORA_EXPORT QString convertNewlines(const QString &str);
RIVORA_EXPORT QString plainTextToHtml(const QString &str);

// The text of html for places that show no markup (a menu, a notification,
// a terminal): read as the HTML parser of sanitizeHtml() reads it, tags
// removed, block elements and <br> ending lines, character references decoded
// (every HTML5 name among them), white space collapsed to single spaces
// within each line, blank lines dropped, the whole trimmed. What
// sanitizeHtml() drops, scripts and styles among it, gives no text. A null
// string gives a null string.
RIVORA_EXPORT QString htmlToPlainText(const QString &html);

// Whether the text looks like markup or holds entity references.
RIVORA_EXPORT bool stringContainsMarkup(const QString &str);
RIVORA_EXPORT bool isHtml(const QString &str);

// The text as HTML, guessing whether it already is.
RIVORA_EXPORT QString normalize(const QString &str);

// The text as HTML, by what the caller knows of the feed it came from.
RIVORA_EXPORT QString normalize(const QString &str, bool isCDATA, bool containsMarkup);

// Splits "jane@example.org (Jane)", "Jane <jane@example.org>" and the like;
// never a null pointer, the null person when nothing is found.
RIVORA_EXPORT PersonPtr personFromString(const QString &str);

} // namespace Rivora

#endif
