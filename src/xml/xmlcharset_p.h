#ifndef RIVORA_XMLCHARSET_P_H
#define RIVORA_XMLCHARSET_P_H

#include <QByteArray>
#include <QVector>

namespace Rivora {

struct XmlText {
    // The document as UTF-8 without a byte-order mark (sharing the input's
    // buffer where it can), or null when the bytes can reach the parser as
    // they are and no repair was asked for.
    QByteArray utf8;
    // Whether utf8 must reach the parser as text, its XML declaration no
    // longer counting; otherwise the parser reads it as UTF-8 by itself.
    bool asText = false;
    // Offsets in utf8 of the characters read as windows-1252 because their
    // bytes were not valid UTF-8, and of the characters XML does not allow,
    // dropped there (repair only); the first
    // DocumentSource::maximumRepairsPerKind of each.
    QVector<int> mislabelled;
    QVector<int> disallowed;
    // With repair, where a document declared ISO-8859-1 or windows-1252 was
    // read as the UTF-8 its bytes are (its first character of more than one
    // byte), or one that names no encoding and is not UTF-8 was read in the
    // encoding the charset detector found (its first byte not UTF-8); at
    // most one offset each.
    QVector<int> misdeclared;
    QVector<int> detected;
};

// Works out the encoding of an XML document: a byte-order mark, then the
// charset hint (when QTextCodec knows it), then the first bytes of a
// document in UTF-16 or UTF-32 without a mark, then the XML declaration, then
// UTF-8. The document is decoded here when there is a hint (Qt reads a
// big-endian document with a declaration but no mark as nothing) and, with
// repair, always. Repair reads a document declared ISO-8859-1 or
// windows-1252 whose bytes are UTF-8 with characters of more than one byte
// as UTF-8; one that names no encoding (no mark, hint or declaration) and
// is not UTF-8 in the encoding a charset detector finds, when that is a
// Japanese, Chinese, Korean or Cyrillic one every byte is valid in; and
// other bytes that are not valid UTF-8 in a UTF-8 document as windows-1252
// rather than as U+FFFD. It also drops the characters XML does not allow
// (control characters, NUL, U+FFFE, U+FFFF), which Qt would pass through.
XmlText decodeXml(const QByteArray &bytes, const QByteArray &charsetHint, bool repair);

} // namespace Rivora

#endif
