#ifndef RIVORA_DOCUMENTSOURCE_H
#define RIVORA_DOCUMENTSOURCE_H

#include "rivora_export.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class QDomDocument;
class QJsonDocument;

namespace Rivora {

// The bytes of a feed document and the URL they came from. Copies share the
// bytes, the DOM (parsed once, on first request) and the content hash.
//
// Threads: separate sources (not copies of one another), and everything
// parsed from them, may be used on different threads at the same time. A
// source with its copies, and a feed with everything it hands out, belong
// to one thread at a time, as with Qt's own classes; hand them over, do not
// share them.
class RIVORA_EXPORT DocumentSource
{
public:
    // Why the document did not parse as it stands: the XML parser's reason
    // (or the limit it broke) and where, counted in characters from line 1,
    // column 1. Null when it parsed.
    struct ParseError {
        QString reason;
        int line = 0;
        int column = 0;
        bool isNull() const { return reason.isNull(); }
    };

    // What recovery changed to make the document parse.
    enum RepairKind {
        // White space, comments, byte-order marks or text before the XML
        // declaration or the root element, dropped.
        LeadingContent,
        // A "&" that starts no reference, escaped.
        BareAmpersand,
        // "&#X41;" and the like, read as the reference they mean.
        UppercaseHexReference,
        // Characters XML 1.0 does not allow (control characters, NUL, U+FFFE,
        // U+FFFF), also as character references, dropped.
        DisallowedCharacter,
        // Bytes that are not valid UTF-8 in a UTF-8 document, read as
        // windows-1252.
        MislabelledBytes,
        // A document cut short: open elements, CDATA sections and comments
        // closed at the end, a partial tag dropped.
        TruncatedDocument,
        // An end tag without its ">", completed.
        TruncatedEndTag,
        // An end tag that matches no open element dropped, or elements left
        // open inside another closed by its end tag.
        MismatchedEndTag,
        // Elements, text or other markup after the root element, dropped.
        TrailingContent,
        // An attribute value without quotes quoted, or an attribute without
        // a value given an empty one.
        UnquotedAttribute,
        // A second attribute of the same name, dropped.
        DuplicateAttribute,
        // A prefix used without a declaration, bound to its usual namespace
        // (or one of this library's own for unknown prefixes).
        UndeclaredPrefix,
        // A "<" that starts no markup, escaped.
        BareLessThan,
        // Anything else the XML parser refuses in a tag or markup section,
        // mended: a stray character in a tag dropped, a tag cut short by the
        // next one closed, "--" inside a comment split, "]]>" in text
        // escaped, a misplaced declaration or DOCTYPE dropped.
        InvalidMarkup,
        // A document declared ISO-8859-1 or windows-1252 (by its XML
        // declaration or the charset hint) whose bytes are valid UTF-8 with
        // characters of more than one byte, read as UTF-8.
        MisdeclaredUtf8,
        // A document that names no encoding and is not valid UTF-8, read in
        // the Japanese, Chinese, Korean or Cyrillic encoding its bytes show.
        DetectedEncoding
    };

    // One repair, at the place it was made (as ParseError counts).
    struct Repair {
        RepairKind kind = LeadingContent;
        int line = 0;
        int column = 0;
    };

    // A short English text of what a repair of the kind did, such as
    // "escaped a '&' that starts no reference".
    static QString repairDescription(RepairKind kind);

    DocumentSource();
    DocumentSource(const QByteArray &source, const QString &url);
    DocumentSource(const DocumentSource &other);
    DocumentSource &operator=(const DocumentSource &other);
    ~DocumentSource();

    QByteArray asByteArray() const;

    // The parsed document, or a null document when the bytes are not
    // well-formed XML, nest deeper than maximumDepth levels, hold an
    // element with more than maximumAttributes attributes or have entity
    // references that add more than maximumEntityExpansion characters.
    QDomDocument asDomDocument() const;

    // The bytes read as JSON, on first request and once, like the DOM; a
    // null document when they are not JSON (Qt refuses nesting deeper than
    // 1024 levels). Of members with equal names the last counts. Nothing is
    // logged.
    QJsonDocument asJsonDocument() const;

    int size() const;
    unsigned int hash() const;
    QString url() const;

    // The charset the bytes were served with (an HTTP Content-Type charset),
    // or empty. A byte-order mark wins over it and it wins over the XML
    // declaration; a charset Qt does not know is ignored. It is a fact about
    // the bytes, so it applies with recovery on or off.
    void setCharsetHint(const QByteArray &charset);
    QByteArray charsetHint() const;

    // Off by default. With recovery on, characters XML does not allow are
    // dropped, undeclared prefixes bound, UTF-8 declared ISO-8859-1 or
    // windows-1252 read as UTF-8, a document in a legacy multi-byte or
    // Cyrillic encoding that names none read in it, and other invalid UTF-8
    // read as windows-1252 (also in documents Qt would accept as they are); a
    // document that does not parse then has its mistakes repaired (see
    // RepairKind) and is parsed again. asByteArray() and hash() still give
    // the original bytes.
    //
    // Changing the charset hint or recovery drops a DOM already parsed, for
    // this source and its copies.
    void setRecovery(bool recovery);
    bool recovery() const;

    // Diagnostics of the parse, made on first request like the DOM: why the
    // document did not parse as it stands (also when recovery then made it
    // parse), and what recovery repaired, in document order, at most
    // maximumRepairsPerKind of each kind.
    ParseError parseError() const;
    QVector<Repair> repairs() const;

    static constexpr int maximumRepairsPerKind = 100;

    // Element nesting beyond this is refused before the DOM is built.
    static constexpr int maximumDepth = 2048;

    // Qt's parser checks attribute names pairwise; beyond this an element
    // costs seconds.
    static constexpr int maximumAttributes = 1024;

    // Qt bounds each entity expansion but not their sum; many references to
    // one long entity would turn a small document into gigabytes of text.
    static constexpr int maximumEntityExpansion = 1 << 20;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace Rivora

Q_DECLARE_METATYPE(Rivora::DocumentSource)

#endif
