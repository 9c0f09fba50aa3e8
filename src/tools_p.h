#ifndef RIVORA_TOOLS_P_H
#define RIVORA_TOOLS_P_H

#include <QByteArray>
#include <QString>

namespace Rivora {

class Item;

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

// 32 lower-case hex digits of the MD5 of the UTF-8 bytes of str.
QString md5Hex(const QString &str);

// The id of an item that carries none of its own: "hash:" and the MD5 of
// its title, description, link and content, so it is the same on every load.
QString hashItemId(const Item &item);

// djb2 over the bytes up to the first zero byte; 0 for an empty array.
unsigned int djbHash(const QByteArray &data);

} // namespace Rivora

#endif
