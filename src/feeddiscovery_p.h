#ifndef RIVORA_FEEDDISCOVERY_P_H
#define RIVORA_FEEDDISCOVERY_P_H

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace Rivora {

// The feed URL that an HTML page advertises, made absolute against pageUrl;
// an empty URL when the page advertises none. Pattern matching over the raw
// text, no HTML parsing.
QUrl discoverFeedURL(const QByteArray &data, const QUrl &pageUrl);

namespace FeedDiscovery {

// The three link patterns, each with the link in capture group 1; they are
// compiled case-insensitive.
QString typedFeedLinkPattern();
QString untypedFeedLinkPattern();
QString anchorPattern();

// The page text the patterns run over: data up to its first zero byte,
// read as Latin-1, whitespace simplified.
QString pageText(const QByteArray &data);

struct Piece;

// A link pattern with a linear pre-scan that marks where in a text a match
// can start, so the engine runs only there. An unanchored search over a
// hostile page (long runs of "rel=alternate", quotes, brackets) rescans the
// text from every start and would take hours on a few megabytes.
class LinkPattern
{
public:
    explicit LinkPattern(const QString &pattern);
    ~LinkPattern();
    LinkPattern(const LinkPattern &) = delete;
    LinkPattern &operator=(const LinkPattern &) = delete;

    // Whether the pre-scan reads the pattern; if not, links() runs the
    // plain search.
    bool isScanned() const;

    // Capture group 1 of the first match (all: of every match, as a global
    // search finds them), the same as an unanchored search gives. A match
    // the engine gives up on (match limit) ends the search.
    QStringList links(const QString &text, bool all) const;

private:
    QRegularExpression m_regex;
    std::vector<Piece> m_pieces;
    bool m_scanned = false;
};

} // namespace FeedDiscovery

} // namespace Rivora

#endif
