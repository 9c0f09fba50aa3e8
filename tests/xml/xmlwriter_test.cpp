/*
 * Checks the XML writer against expected strings and against the output of QDomNode::save().
 * Documents are parsed through DocumentSource, written by appendNodeAsXml() and compared as whole
 * strings, so a single changed space fails a test. The comparison with Qt uses the DOM's attribute
 * order, while the other tests use the default sorted order. The last pair of tests starts this
 * same executable again with different hash seeds, and the texts the child processes print must
 * agree.
 */
#include "xml/xmlwriter_p.h"

#include "documentsource.h"
#include "elementwrapper.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Rivora;

namespace {

QDomDocument documentOf(const QByteArray &xml)
{
    return DocumentSource(xml, QString()).asDomDocument();
}

QString written(const QDomNode &node, AttributeOrder order = AttributeOrder::ByQualifiedName)
{
    QString out;
    appendNodeAsXml(out, node, order);
    return out;
}

// An indent of 1 gives one space per level. A node saved on its own starts at level 1, which is
// why expected texts in this file begin with a space.
QString savedByQt(const QDomNode &node)
{
    QString out;
    QTextStream stream(&out);
    node.save(stream, 1);
    stream.flush();
    return out;
}

// Every element below root, and each of their other children.
void compareWithQt(const QDomElement &root, int *compared)
{
    // Each node is written as a starting point of its own, so a nested one is compared alone and
    // again within every ancestor below root. ASSERT_EQ needs a function returning void, hence the
    // count through a pointer; a failure leaves only the current level of the recursion. A null
    // root has no children and adds nothing.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        ASSERT_EQ(written(node, AttributeOrder::AsTheDomLists), savedByQt(node));
        ++*compared;
        if (node.isElement())
            compareWithQt(node.toElement(), compared);
    }
}

// Elements with several attributes, prefixed ones among them, and every
// kind of content the writer knows.
const char *const mixedContent = R"(<root xmlns="urn:default" xmlns:p="urn:p" xmlns:q="urn:q">
<p:item z="1" a="2" m="&lt;&amp;&quot;'&#9;&#10;&#13;x" p:one="3" q:two="4" q:three="5" xml:lang="en">
 text ]]&gt; &amp; "quoted" &#13; <b>bold</b><!-- note --><?target data?><![CDATA[raw ]]]]><![CDATA[> end]]>
 <empty/><p:inner p:x="1" y="2"><deeper>t</deeper>tail</p:inner>
</p:item>
<plain xmlns="" c="3" b="2" a="1">caf&#233; &#128512;</plain>
</root>)";

void printContent(const QDomElement &element)
{
    std::printf("%s\n", ElementWrapper::childNodesAsXML(element).toUtf8().constData());
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        printContent(child);
}

} // namespace

TEST(XmlWriter, SortsAttributesByQualifiedName)
{
    // The source order z, p:b, b, a:z, p:a must come out as a:z, b, p:a, p:b, z. A prefix is
    // declared right after the first attribute that uses it, so xmlns:p follows p:a and isn't
    // repeated after p:b. The declaration of the prefix that nothing uses is not written.
    const QDomDocument document =
        documentOf("<r xmlns:p='urn:p' xmlns:a='urn:a'><c z='1' p:b='2' b='3' a:z='4' p:a='5' xmlns:unused='u'/></r>");
    EXPECT_EQ(written(document.documentElement().firstChild()),
        QStringLiteral(" <c a:z=\"4\" xmlns:a=\"urn:a\" b=\"3\" p:a=\"5\" xmlns:p=\"urn:p\" p:b=\"2\" z=\"1\"/>\n"));
}

TEST(XmlWriter, EscapesAsTheDomWriterDoes)
{
    // Tab, newline and carriage return in an attribute become character references, and the
    // apostrophe stays because values stand in double quotes. The element's own prefix is declared
    // first, so p:one needs no second declaration, while q is declared after q:three, the first of
    // its attributes in sorted order. The nested p:inner declares p again.
    const QDomDocument document = documentOf(mixedContent);
    const QDomElement item = document.documentElement().firstChildElement();
    // Text keeps its white space, so no indentation goes next to it; the
    // parser drops white space between the CDATA section and <empty/>.
    EXPECT_EQ(written(item),
        QStringLiteral(
            R"( <p:item xmlns:p="urn:p" a="2" m="&lt;&amp;&quot;'&#x9;&#xa;&#xd;x" p:one="3" q:three="5" xmlns:q="urn:q" q:two="4" xml:lang="en" xmlns:xml="http://www.w3.org/XML/1998/namespace" z="1">
 text ]]&gt; &amp; "quoted" &#xd; <b xmlns="urn:default">bold</b>
  <!-- note -->
<?target data?>
<![CDATA[raw ]]]]><![CDATA[> end]]><empty xmlns="urn:default"/>
  <p:inner xmlns:p="urn:p" p:x="1" y="2">
   <deeper xmlns="urn:default">t</deeper>tail</p:inner>
 </p:item>
)"));
}

// With the DOM's own attribute order the text is Qt's, byte for byte: the
// fixture above, then every node of every document in the corpus.
TEST(XmlWriter, WritesWhatQtWrites)
{
    int compared = 0;
    compareWithQt(documentOf(mixedContent).documentElement(), &compared);
    const QString corpus = QStringLiteral(RIVORA_CORPUS_DIR);
    for (const char *folder : {"/real", "/broken"}) {
        const QDir dir(corpus + QLatin1String(folder));
        // A folder that doesn't exist lists no files, so without a corpus this loop does nothing.
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            SCOPED_TRACE(name.toStdString());
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            TestSupport::LogCapture log;
            compareWithQt(DocumentSource(file.readAll(), QString()).asDomDocument().documentElement(), &compared);
        }
    }
    if (!QDir(corpus + QStringLiteral("/real")).exists())
        std::printf("no corpus at %s: only the fixture was compared\n", qPrintable(corpus));
    // Keeps the test from passing with next to nothing compared; the fixture alone has to yield
    // more than 10 nodes.
    EXPECT_GT(compared, 10);
}

TEST(XmlWriter, DepthCostsNoStack)
{
    // Deeper than the parser takes, so built through the DOM (whose
    // appendChild() costs time in proportion to the depth).
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("r"));
    document.appendChild(element);
    // A second handle on the root, kept because element moves down to each new child in the loop
    // below.
    const QDomElement top = element;
    const int depth = 10000;
    for (int i = 0; i < depth; ++i)
        element = element.appendChild(document.createElement(QStringLiteral("e"))).toElement();
    element.appendChild(document.createTextNode(QStringLiteral("x")));
    const QString text = written(top);
    EXPECT_TRUE(text.startsWith(QStringLiteral(" <r>\n  <e>\n   <e>")));
    // The root is indented by 1 space and the first <e> by 2, so number 10000 gets 10001. The text
    // inside it keeps its tags on one line.
    EXPECT_TRUE(text.contains(QString(depth + 1, QLatin1Char(' ')) + QStringLiteral("<e>x</e>\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n   </e>\n  </e>\n </r>\n")));
    EXPECT_EQ(text.count(QLatin1String("</e>")), depth);
    // Qt frees a tree recursively: taken apart from the bottom, it frees
    // one node at a time.
    while (element != top) {
        // The parent has to be fetched before the removal, since a removed node has none.
        QDomNode parent = element.parentNode();
        parent.removeChild(element);
        element = parent.toElement();
    }
}

// Run in a child process: prints the content of every element of the file
// named by RIVORA_WRITE_FILE, between markers.
TEST(XmlWriterHashSeed, DISABLED_PrintContent)
{
    QFile file(qEnvironmentVariable("RIVORA_WRITE_FILE"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QDomDocument document = DocumentSource(file.readAll(), QString()).asDomDocument();
    // The test framework prints its own lines to standard output as well; the markers let the
    // parent process cut out the content.
    std::printf("<<<\n");
    printContent(document.documentElement());
    std::printf(">>>\n");
}

// Qt takes its hash seed once per process, so each seed needs a new process. The disabled test
// does the work there, and ordinary runs pass over it.
TEST(XmlWriterHashSeed, SameTextInEveryProcess)
{
    const QString fixture = TestSupport::fixturePath(QStringLiteral("atom/fixtures/xhtml_attributes.xml"));
    QString first;
    for (const char *seed : {"0", "1", "2", "7", "12345", "987654321"}) {
        SCOPED_TRACE(seed);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_HASH_SEED"), QLatin1String(seed));
        environment.insert(QStringLiteral("RIVORA_WRITE_FILE"), fixture);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=XmlWriterHashSeed.DISABLED_PrintContent")});
        ASSERT_TRUE(child.waitForFinished(60000));
        // A failed assertion in the child, such as a fixture that can't be opened, shows up here
        // as a nonzero exit code.
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const int begin = out.indexOf(QLatin1String("<<<\n"));
        const int end = out.indexOf(QLatin1String(">>>\n"));
        // Also catches a child whose filter matched no test: that run can exit with 0 but prints
        // no markers.
        ASSERT_TRUE(begin >= 0 && end > begin);
        const QString content = out.mid(begin, end - begin);
        // The content includes the opening marker, so it isn't null after the first run, and later
        // seeds are compared with that run.
        if (first.isNull())
            first = content;
        EXPECT_EQ(content, first);
    }
    // Equal texts could still all be wrong, so one element is checked for its sorted attributes.
    EXPECT_TRUE(first.contains(QLatin1String(
        "<img xmlns=\"http://www.w3.org/1999/xhtml\" alt=\"a\" class=\"c\" height=\"1\" src=\"s.png\" title=\"t\" "
        "width=\"2\"/>")));
}
