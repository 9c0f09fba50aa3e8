#ifndef RIVORA_URL_P_H
#define RIVORA_URL_P_H

#include <QString>

namespace Rivora {

// A URL reference split into its five parts as written (the generic syntax's
// own split); nothing is decoded, so every escape survives a round trip.
struct UrlParts {
    QString scheme;
    QString authority;
    QString path;
    QString query;
    QString fragment;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
    bool hasFragment = false;

    static UrlParts split(const QString &reference);
    QString toString() const;
};

// reference resolved against base by standard reference resolution, on the
// text: escapes and non-ASCII characters stay as written, only the scheme
// is lower-cased and dot segments are removed. An empty base leaves the
// reference as it is. Every place that completes a URL goes through here.
QString resolveUrl(const QString &base, const QString &reference);

} // namespace Rivora

#endif
