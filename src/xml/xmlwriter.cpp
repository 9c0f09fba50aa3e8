/*
 * Turns a DOM subtree into XML text by walking it in document order and appending to one string.
 * The walk in appendNodeAsXml owns the layout: it writes indentation, line feeds, closing tags and
 * the nodes without attributes itself. It hands each element to a Writer, which leaves the start
 * tag open because only the walk knows whether children follow. Text and attribute values pass
 * through appendEscaped, whose mode decides which characters become references. White space is
 * added only where no text node is a neighbour, so reading the output back gives the same text
 * nodes.
 */
#include "xmlwriter_p.h"

#include <QDomNode>
#include <QVarLengthArray>

#include <algorithm>

namespace Rivora {

namespace {

// What each kind of text escapes, as Qt's DOM writer does: element text
// keeps its quotes and line feeds, attribute values keep neither; a
// namespace declaration of the element itself escapes quotes only.
enum class Escape { Text, AttributeValue, ElementNamespace };

// Copies the text in runs: run is the start of what is still unwritten, and a replacement first
// flushes everything before it. For "a<b" the "a" goes out at i = 1, then the reference, run
// becomes 2, and the final append writes "b".
void appendEscaped(QString &out, const QString &text, Escape mode)
{
    const QChar *p = text.constData();
    const int n = text.size();
    int run = 0;
    for (int i = 0; i < n; ++i) {
        const ushort c = p[i].unicode();
        // Nothing above '>' is ever replaced.
        if (c > '>')
            continue;
        const char *replacement = nullptr;
        switch (c) {
        case '<':
            replacement = "&lt;";
            break;
        case '&':
            replacement = "&amp;";
            break;
        case '>':
            // Only where it would end a CDATA section.
            if (i >= 2 && p[i - 1] == QLatin1Char(']') && p[i - 2] == QLatin1Char(']'))
                replacement = "&gt;";
            break;
        case '"':
            if (mode != Escape::Text)
                replacement = "&quot;";
            break;
        // A parser turns a literal carriage return into a line feed on reading, so only a
        // character reference brings it back.
        case '\r':
            if (mode != Escape::ElementNamespace)
                replacement = "&#xd;";
            break;
        // Attribute value normalisation would read a literal line feed or tab as a space; in
        // element text both survive as they are.
        case '\n':
            if (mode == Escape::AttributeValue)
                replacement = "&#xa;";
            break;
        case '\t':
            if (mode == Escape::AttributeValue)
                replacement = "&#x9;";
            break;
        default:
            break;
        }
        if (replacement) {
            // The length is 0 when two replaced characters stand side by side, and nothing is
            // appended then.
            out.append(p + run, i - run);
            out += QLatin1String(replacement);
            run = i + 1;
        }
    }
    out.append(p + run, n - run);
}

bool isText(const QDomNode &node)
{
    const QDomNode::NodeType type = node.nodeType();
    return type == QDomNode::TextNode || type == QDomNode::CDATASectionNode;
}

void appendIndent(QString &out, int depth)
{
    out.resize(out.size() + depth, QLatin1Char(' '));
}

// An attribute with its name worked out once, so that sorting does not build the name again at
// each comparison. The node stays along for its value, prefix and namespace.
struct Attribute {
    QString qualifiedName;
    QDomNode node;
};

// Writes start tags into a string owned by the caller, which must outlive the writer. The two
// arrays are members so that their storage is reused from one element to the next; startTag clears
// each before filling it.
class Writer
{
public:
    Writer(QString &out, AttributeOrder order)
        : m_out(out)
        , m_order(order)
    {
    }

    void startTag(const QDomNode &element);

private:
    QString &m_out;
    AttributeOrder m_order;
    QVarLengthArray<Attribute, 8> m_attributes;
    QVarLengthArray<QString, 4> m_declaredPrefixes;
};

// Stops before the closing bracket: the caller adds ">" or "/>" once it has looked for a first
// child.
void Writer::startTag(const QDomNode &element)
{
    m_out += QLatin1Char('<');
    m_out += element.nodeName();
    const QString elementPrefix = element.prefix();
    const QString elementNamespace = element.namespaceURI();
    // The namespace is declared on every element that has one, even when an ancestor has already
    // declared the same. The test is for null, so an empty but non-null namespace is written too.
    if (!elementNamespace.isNull()) {
        if (elementPrefix.isEmpty()) {
            m_out += QLatin1String(" xmlns=\"");
        } else {
            m_out += QLatin1String(" xmlns:");
            m_out += elementPrefix;
            m_out += QLatin1String("=\"");
        }
        appendEscaped(m_out, elementNamespace, Escape::ElementNamespace);
        m_out += QLatin1Char('"');
    }
    if (!element.hasAttributes())
        return;

    const QDomNamedNodeMap map = element.attributes();
    const int count = map.count();
    m_attributes.clear();
    for (int i = 0; i < count; ++i) {
        const QDomNode attribute = map.item(i);
        const QString namespaceURI = attribute.namespaceURI();
        // Written as Qt writes them: a namespaced attribute always with a
        // prefix and a colon.
        m_attributes.append(
            Attribute{namespaceURI.isNull() ? attribute.nodeName()
                                            : attribute.prefix() + QLatin1Char(':') + attribute.localName(),
                attribute});
    }
    if (m_order == AttributeOrder::ByQualifiedName) {
        std::sort(m_attributes.begin(), m_attributes.end(),
            [](const Attribute &a, const Attribute &b) { return a.qualifiedName < b.qualifiedName; });
    }
    // A declaration holds for one element and what is below it, so the prefixes of the element
    // before must not count here.
    m_declaredPrefixes.clear();
    for (const Attribute &attribute : m_attributes) {
        m_out += QLatin1Char(' ');
        m_out += attribute.qualifiedName;
        m_out += QLatin1String("=\"");
        appendEscaped(m_out, attribute.node.nodeValue(), Escape::AttributeValue);
        m_out += QLatin1Char('"');
        const QString namespaceURI = attribute.node.namespaceURI();
        if (namespaceURI.isNull())
            continue;
        // A prefix is declared once, and not when the element's own
        // declaration already binds it.
        const QString prefix = attribute.node.prefix();
        // With two attributes p:a and p:b on an element without a prefix, p:a is followed by the
        // declaration of p, and p:b finds p in the list and adds none.
        if (prefix == elementPrefix
            || std::find(m_declaredPrefixes.begin(), m_declaredPrefixes.end(), prefix) != m_declaredPrefixes.end())
            continue;
        m_declaredPrefixes.append(prefix);
        m_out += QLatin1String(" xmlns:");
        m_out += prefix;
        m_out += QLatin1String("=\"");
        appendEscaped(m_out, namespaceURI, Escape::AttributeValue);
        m_out += QLatin1Char('"');
    }
}

} // namespace

// Each round of the outer loop writes a node's opening and goes down to its first child. A node
// without one is finished by the inner loop, which moves to the next sibling or climbs. For r
// holding an element a with the text t, the result is " <r>", "  <a>t</a>" and " </r>", each ended
// by a line feed.
void appendNodeAsXml(QString &out, const QDomNode &top, AttributeOrder order)
{
    if (top.isNull())
        return;
    Writer writer(out, order);
    QDomNode node = top;
    // Both the number of spaces to indent by and the mark of the top node, where the walk ends.
    int depth = 1;
    // Indentation is written only where it does not change a text node.
    bool afterText = isText(top.previousSibling());
    for (;;) {
        QDomNode child;
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            if (!afterText)
                appendIndent(out, depth);
            writer.startTag(node);
            child = node.firstChild();
            if (child.isNull()) {
                out += QLatin1String("/>");
            } else {
                out += QLatin1Char('>');
                if (!isText(child))
                    out += QLatin1Char('\n');
            }
            break;
        case QDomNode::TextNode:
            appendEscaped(out, node.nodeValue(), Escape::Text);
            break;
        case QDomNode::CDATASectionNode:
            out += QLatin1String("<![CDATA[");
            // The terminator inside the value would end the section early, so it is split over
            // two: "a]]>b" becomes one section holding "a]]" and a second holding ">b". The copy
            // is needed because replace() changes the string it is called on.
            out += QString(node.nodeValue()).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
            out += QLatin1String("]]>");
            break;
        case QDomNode::CommentNode: {
            if (!afterText)
                appendIndent(out, depth);
            const QString value = node.nodeValue();
            out += QLatin1String("<!--");
            out += value;
            // A value ending in "-" would run into the closing mark as "--->", which XML does not
            // allow.
            if (value.endsWith(QLatin1Char('-')))
                out += QLatin1Char(' ');
            out += QLatin1String("-->");
            break;
        }
        case QDomNode::ProcessingInstructionNode:
            out += QLatin1String("<?");
            out += node.nodeName();
            out += QLatin1Char(' ');
            out += node.nodeValue();
            out += QLatin1String("?>");
            break;
        case QDomNode::EntityReferenceNode:
            out += QLatin1Char('&');
            out += node.nodeName();
            out += QLatin1Char(';');
            break;
        // Other node types write nothing and leave child null, so the walk does not go below them.
        default:
            break;
        }
        if (!child.isNull()) {
            node = child;
            ++depth;
            afterText = false;
            continue;
        }

        // The node is done: write what follows it, then close every element
        // whose last child it ends.
        for (;;) {
            const QDomNode next = node.nextSibling();
            // Taken before node moves on, since the next sibling's indentation and the parent's
            // closing tag both depend on what was just finished.
            const bool nodeIsText = isText(node);
            const QDomNode::NodeType type = node.nodeType();
            if (type == QDomNode::ProcessingInstructionNode
                || ((type == QDomNode::ElementNode || type == QDomNode::CommentNode) && !isText(next)))
                out += QLatin1Char('\n');
            // Tested before next is used, so the siblings of the top node are never written.
            if (depth == 1)
                return;
            if (!next.isNull()) {
                node = next;
                afterText = nodeIsText;
                break;
            }
            // The parent now counts as the finished node, and the loop goes round again for it; a
            // chain of last children is closed one level a round.
            node = node.parentNode();
            --depth;
            if (!nodeIsText)
                appendIndent(out, depth);
            out += QLatin1String("</");
            out += node.nodeName();
            out += QLatin1Char('>');
        }
    }
}

} // namespace Rivora
