#include "xmlcharset_p.h"

#include "documentsource.h"
#include "xmlscan_p.h"

#include <QString>
#include <QTextCodec>

#include <uchardet.h>

#include <memory>

namespace Rivora {

namespace {

const int utf8Mib = 106;
const int latin1Mib = 4;
const int windows1252Mib = 2252;

// windows-1252 at 0x80 to 0x9F; its five holes keep their C1 code points,
// as browsers read them.
const char16_t windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

using XmlScan::isSpace;

// The encoding the XML declaration names, or empty. With skipLeading, the
// declaration may follow white space and comments, which recovery drops.
QByteArray declaredEncoding(const QByteArray &data, int from, bool skipLeading)
{
    const char *p = data.constData();
    const int n = data.size();
    int at = from;
    if (skipLeading) {
        for (;;) {
            while (at < n && isSpace(static_cast<unsigned char>(p[at])))
                ++at;
            if (!XmlScan::startsWith(p, n, at, "<!--", 4))
                break;
            const XmlScan::Span comment = XmlScan::skipComment(p, n, at);
            if (!comment.closed)
                return QByteArray();
            at = comment.end;
        }
    }
    if (!XmlScan::isXmlDeclaration(p, n, at))
        return QByteArray();
    // Declarations are short; a missing "?>" is not searched for to the end.
    int end = data.indexOf("?>", at);
    if (end < 0 || end - at > 512)
        end = qMin(data.size(), at + 512);
    const QByteArray declaration = data.mid(at, end - at);
    const int name = declaration.indexOf("encoding");
    if (name < 0)
        return QByteArray();
    int i = name + 8;
    while (i < declaration.size() && isSpace(static_cast<unsigned char>(declaration.at(i))))
        ++i;
    if (i >= declaration.size() || declaration.at(i) != '=')
        return QByteArray();
    ++i;
    while (i < declaration.size() && isSpace(static_cast<unsigned char>(declaration.at(i))))
        ++i;
    if (i >= declaration.size() || (declaration.at(i) != '"' && declaration.at(i) != '\''))
        return QByteArray();
    const int close = declaration.indexOf(declaration.at(i), i + 1);
    return close < 0 ? QByteArray() : declaration.mid(i + 1, close - i - 1);
}

QTextCodec *codecNamed(const QByteArray &name)
{
    QByteArray trimmed = name.trimmed();
    if (trimmed.size() >= 2 && (trimmed.startsWith('"') || trimmed.startsWith('\'')) && trimmed.endsWith(trimmed.at(0)))
        trimmed = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return trimmed.isEmpty() ? nullptr : QTextCodec::codecForName(trimmed);
}

// Length of the valid UTF-8 sequence at p (n bytes left), or 0.
int utf8SequenceLength(const unsigned char *p, int n)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    auto continuation = [&](int k) { return k < n && (p[k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // Overlong forms and surrogates.
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

bool isNoncharacter(const unsigned char *p)
{
    // U+FFFE and U+FFFF, which XML does not allow.
    return p[0] == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF);
}

// Offset of the first byte of data at or after from that starts no valid
// UTF-8 sequence or, with characters, a character XML does not allow; or
// data.size().
int firstToRepair(const QByteArray &data, int from, bool characters)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = data.size();
    int i = from;
    while (i < n) {
        // ASCII runs without control characters, a word at a time.
        while (i + 8 <= n) {
            quint64 word;
            memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            if (characters && ((word - 0x2020202020202020ULL) & ~word & 0x8080808080808080ULL))
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (characters && c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return i;
            ++i;
            continue;
        }
        const int length = utf8SequenceLength(p + i, n - i);
        if (!length || (characters && length == 3 && isNoncharacter(p + i)))
            return i;
        i += length;
    }
    return n;
}

void appendUtf8(QByteArray &out, char16_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The UTF-8 bytes from `from` on with the characters XML does not allow
// dropped (their offsets go to text->disallowed) and each byte that starts
// no valid sequence read as windows-1252 (to text->mislabelled).
QByteArray repairedUtf8(const QByteArray &data, int from, int first, XmlText *text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = data.size();
    QByteArray out;
    out.reserve(n - from + (n - from) / 8 + 16);
    int copied = from;
    int i = first;
    while (i < n) {
        out.append(data.constData() + copied, i - copied);
        const unsigned char c = p[i];
        // Only the first of each kind are kept, as DocumentSource lists them.
        const bool disallowed = c < 0x20 || (i <= n - 3 && isNoncharacter(p + i));
        QVector<int> &offsets = disallowed ? text->disallowed : text->mislabelled;
        if (offsets.size() < DocumentSource::maximumRepairsPerKind)
            offsets.append(out.size());
        if (c < 0x20) {
            ++i;
        } else if (disallowed) {
            i += 3;
        } else {
            appendUtf8(out, c < 0xA0 ? windows1252High[c - 0x80] : char16_t(c));
            ++i;
        }
        copied = i;
        i = firstToRepair(data, i, true);
    }
    out.append(data.constData() + copied, n - copied);
    return out;
}

// Offset of the first character of more than one byte when the bytes from
// `from` on are all valid UTF-8, else -1.
int firstMultibyteUtf8(const QByteArray &data, int from)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = data.size();
    int first = from;
    while (first < n && p[first] < 0x80)
        ++first;
    return first < n && firstToRepair(data, first, false) == n ? first : -1;
}

// The legacy encodings whose bytes are seldom valid UTF-8 or windows-1252
// by chance: the charset detector's name, and Qt's.
const struct {
    const char *detected;
    const char *codec;
} detectableEncodings[] = {
    {"EUC-JP", "EUC-JP"},
    {"SHIFT_JIS", "Shift_JIS"},
    {"GB18030", "GB18030"},
    {"GB2312", "GB18030"},
    {"BIG5", "Big5"},
    {"EUC-KR", "EUC-KR"},
    // Its name for EUC-KR with the extensions Windows added.
    {"UHC", "windows-949"},
    {"WINDOWS-1251", "windows-1251"},
    {"KOI8-R", "KOI8-R"},
};

// The encoding the charset detector finds for bytes that are not UTF-8,
// when it is one of detectableEncodings and every byte is valid in it; else
// null. The detector names an encoding only past a confidence of its own.
QTextCodec *detectedEncoding(const QByteArray &bytes, int from)
{
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.constData() + from, size_t(bytes.size() - from)) != 0)
        return nullptr;
    uchardet_data_end(detector.get());
    const QByteArray name = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    for (const auto &encoding : detectableEncodings) {
        if (name != encoding.detected)
            continue;
        QTextCodec *codec = QTextCodec::codecForName(encoding.codec);
        // Qt's codecs give U+FFFD for bytes invalid in them, and count none.
        if (!codec
            || codec->toUnicode(bytes.constData() + from, bytes.size() - from).contains(QChar::ReplacementCharacter))
            return nullptr;
        return codec;
    }
    return nullptr;
}

} // namespace

XmlText decodeXml(const QByteArray &bytes, const QByteArray &charsetHint, bool repair)
{
    XmlText text;
    const XmlScan::ByteOrderMark bom = XmlScan::byteOrderMark(bytes);
    QTextCodec *hinted = bom.codec ? nullptr : codecNamed(charsetHint);
    const char *wide = bom.codec ? nullptr : XmlScan::wideWithoutMark(bytes);
    // What the bytes say of themselves: a mark, else the first bytes of a
    // document in UTF-16 or UTF-32, else the declaration, else UTF-8.
    QTextCodec *declared = nullptr;
    if (bom.codec) {
        declared = QTextCodec::codecForName(bom.codec);
    } else if (wide) {
        declared = QTextCodec::codecForName(wide);
    } else {
        declared = codecNamed(declaredEncoding(bytes, 0, repair));
    }
    const bool named = hinted || declared;
    if (!declared)
        declared = QTextCodec::codecForMib(utf8Mib);
    QTextCodec *codec = hinted ? hinted : declared;
    if (!codec)
        return text;
    // Qt reads big-endian documents with a declaration but no mark as
    // nothing: a hint decodes here even when it agrees with the declaration.
    if (!repair && !hinted)
        return text;

    const int start = bom.length;
    if (repair && (codec->mibEnum() == latin1Mib || codec->mibEnum() == windows1252Mib)) {
        const int multibyte = firstMultibyteUtf8(bytes, start);
        if (multibyte >= 0) {
            codec = QTextCodec::codecForMib(utf8Mib);
            text.misdeclared.append(multibyte - start);
        }
    }
    if (codec->mibEnum() == utf8Mib) {
        // The declaration may name another encoding, which the hint
        // overrides.
        text.asText = declared->mibEnum() != utf8Mib;
        const int first = firstToRepair(bytes, start, repair);
        if (first == bytes.size()) {
            text.utf8 = start ? bytes.mid(start) : bytes;
            return text;
        }
        if (!repair) {
            text.utf8 = QString::fromUtf8(bytes.constData() + start, bytes.size() - start).toUtf8();
            text.asText = true;
            return text;
        }
        const int invalid = named ? bytes.size() : firstToRepair(bytes, first, false);
        QTextCodec *detected = invalid < bytes.size() ? detectedEncoding(bytes, start) : nullptr;
        if (!detected) {
            text.utf8 = repairedUtf8(bytes, start, first, &text);
            return text;
        }
        codec = detected;
        text.detected.append(codec->toUnicode(bytes.constData() + start, invalid - start).toUtf8().size());
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    text.utf8 = codec->toUnicode(bytes.constData() + start, bytes.size() - start, &state).toUtf8();
    text.asText = true;
    if (repair) {
        const int first = firstToRepair(text.utf8, 0, true);
        if (first < text.utf8.size())
            text.utf8 = repairedUtf8(text.utf8, 0, first, &text);
    }
    return text;
}

} // namespace Rivora
