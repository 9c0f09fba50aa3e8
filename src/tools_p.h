#ifndef RIVORA_TOOLS_P_H
#define RIVORA_TOOLS_P_H

#include <QByteArray>
#include <QString>

namespace Rivora {

class Item;

// 32 lower-case hex digits of the MD5 of the UTF-8 bytes of str.
QString md5Hex(const QString &str);

// The id of an item that carries none of its own: "hash:" and the MD5 of
// its title, description, link and content, so it is the same on every load.
QString hashItemId(const Item &item);

// djb2 over the bytes up to the first zero byte; 0 for an empty array.
unsigned int djbHash(const QByteArray &data);

} // namespace Rivora

#endif
