/*
 * Turns the DOM of a source into an Atom document view. accept() looks only at the namespace of
 * the root element; parse() then finds the root by name, converts a version 0.3 feed into a new
 * Atom 1.0 tree and wraps the result in a FeedDocument or an EntryDocument. Thanks to that
 * conversion the views need to know only Atom 1.0 names. The upgrade builds a separate document
 * and leaves the source's own DOM as it was.
 */
#include "parser.h"

#include "../constants.h"
#include "../documentsource.h"
#include "content.h"
#include "entrydocument.h"
#include "feeddocument.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QHash>
#include <QStringList>
#include <QVector>

namespace Rivora {
namespace Atom {

namespace {

// Old element names and their Atom 1.0 equivalents. A name not listed, such as title, keeps its
// own through the default that upgradeElement() passes to value().
const QHash<QString, QString> &atom0_3NameMap()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("issued"), QStringLiteral("published")},
        {QStringLiteral("modified"), QStringLiteral("updated")},
        {QStringLiteral("url"), QStringLiteral("uri")},
        {QStringLiteral("copyright"), QStringLiteral("rights")},
        {QStringLiteral("tagline"), QStringLiteral("subtitle")},
    };
    return names;
}

// A shallow copy of one old element in the new document: renamed, with its
// attributes, but without children.
QDomElement upgradeElement(QDomDocument &target, const QDomElement &old)
{
    // Only Atom 0.3 elements change namespace and name; elements of other vocabularies keep both.
    const bool inAtom0_3 = old.namespaceURI() == atom0_3Namespace();
    const QString namespaceURI = inAtom0_3 ? atom1Namespace() : old.namespaceURI();
    QString localName = old.localName();
    if (inAtom0_3)
        localName = atom0_3NameMap().value(localName, localName);

    // Passing the local name drops any prefix, so atom:issued becomes a plain published in the
    // Atom 1.0 namespace.
    QDomElement element = target.createElementNS(namespaceURI, localName);
    const QDomNamedNodeMap attributes = old.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        // Attributes such as xml:base and xml:lang must keep their namespace, or lookups by
        // namespace would miss them in the new tree.
        if (!attr.namespaceURI().isEmpty())
            element.setAttributeNS(attr.namespaceURI(), attr.nodeName(), attr.value());
        else
            element.setAttribute(attr.nodeName(), attr.value());
    }

    // The fixes below concern Atom's own elements; a title from another vocabulary keeps its
    // attributes untouched.
    if (namespaceURI != atom1Namespace())
        return element;

    // localName is already mapped at this point, so the list holds the new names: an old tagline
    // is matched as subtitle.
    static const QStringList textConstructs = {
        QStringLiteral("title"), QStringLiteral("rights"), QStringLiteral("subtitle"), QStringLiteral("summary")};
    if (textConstructs.contains(localName)) {
        // Atom 0.3 gives text constructs media types; "mode" plays no part.
        const QString type = element.attribute(QStringLiteral("type"), QStringLiteral("text/plain"));
        // Rewrites the type to one of the three words Atom 1.0 uses for text constructs. A missing
        // type counts as text/plain, and a format outside the two cases becomes text.
        switch (Content::mapTypeToFormat(type, QStringLiteral(""))) {
        case Content::EscapedHTML:
            element.setAttribute(QStringLiteral("type"), QStringLiteral("html"));
            break;
        case Content::XML:
            element.setAttribute(QStringLiteral("type"), QStringLiteral("xhtml"));
            break;
        default:
            element.setAttribute(QStringLiteral("type"), QStringLiteral("text"));
            break;
        }
    } else if (localName == QLatin1String("generator") && element.hasAttribute(QStringLiteral("url"))) {
        // The name map covers elements only, so the generator's url attribute is carried over here
        // to uri, the one Generator::uri() reads. The old attribute stays beside it.
        element.setAttribute(QStringLiteral("uri"), element.attribute(QStringLiteral("url")));
    }
    return element;
}

// The first child element of the document node with this qualified name.
// Only elements count, so a processing instruction named like the root
// does not hide it.
QDomElement rootNamed(const QDomDocument &document, const QString &name)
{
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node.toElement();
    }
    return QDomElement();
}

// A new document equivalent to the Atom 0.3 one, in Atom 1.0 terms.
QDomDocument upgradeToAtom1(const QDomDocument &document)
{
    // The shallow clone brings no elements along; the loop below fills the new document.
    QDomDocument target = document.cloneNode(false).toDocument();

    // Copied with an explicit work list rather than by recursion, so the
    // depth of the tree costs heap, not stack.
    struct Pending {
        QDomNode old;
        // A node already in the new tree. QDomNode is a handle to shared data, so appending
        // through this copy changes the tree itself.
        QDomNode newParent;
    };
    QVector<Pending> pending;
    // Queued from last to first because takeLast() pops from the end: children a, b, c go in as c,
    // b, a and come out in document order.
    for (QDomNode child = document.lastChild(); !child.isNull(); child = child.previousSibling())
        pending.append({child, target});

    while (!pending.isEmpty()) {
        const Pending next = pending.takeLast();
        QDomNode parent = next.newParent;
        if (!next.old.isElement()) {
            // Text, CDATA, comments and processing instructions pass through.
            parent.appendChild(target.importNode(next.old, true));
            continue;
        }
        // The copy is attached before its children are queued, since each of them records it as
        // the parent to be appended to.
        const QDomNode element = parent.appendChild(upgradeElement(target, next.old.toElement()));
        for (QDomNode child = next.old.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.append({child, element});
    }
    return target;
}

} // namespace

Parser::Parser() = default;

Parser::Parser(const Parser &other) = default;

Parser &Parser::operator=(const Parser &other) = default;

Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    const QDomElement root = source.asDomDocument().documentElement();
    // A source that did not parse has a cleared DOM and so no root element.
    if (root.isNull())
        return false;
    const QString namespaceURI = root.namespaceURI();
    // A weaker test than parse() makes: an Atom root other than feed or entry passes here, yet
    // parse() answers it with an invalid FeedDocument.
    return namespaceURI == atom1Namespace() || namespaceURI == atom0_3Namespace();
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    QDomDocument document = source.asDomDocument();
    if (document.isNull())
        return SpecificDocumentPtr(new FeedDocument());

    QDomElement feed = rootNamed(document, QStringLiteral("feed"));
    if (!feed.isNull() && feed.attribute(QStringLiteral("version")) == QLatin1String("0.3")) {
        document = upgradeToAtom1(document);
        // The earlier handle still points into the old tree, so the root has to be looked up again
        // in the upgraded one.
        feed = rootNamed(document, QStringLiteral("feed"));
    }
    if (!feed.isNull() && feed.namespaceURI() == atom1Namespace())
        return SpecificDocumentPtr(new FeedDocument(feed));

    const QDomElement entry = rootNamed(document, QStringLiteral("entry"));
    if (!entry.isNull() && entry.namespaceURI() == atom1Namespace())
        return SpecificDocumentPtr(new EntryDocument(entry));

    // Wraps no element, so callers recognize this fallback by isValid() returning false.
    return SpecificDocumentPtr(new FeedDocument());
}

QString Parser::format() const
{
    return QStringLiteral("atom");
}

} // namespace Atom
} // namespace Rivora
