/*
 * Drives a Loader through whole loads, with a scripted retriever in place of a transfer and a tiny
 * XML format registered beside the real ones. Retriever, receiver and the loader's destroyed
 * signal append text to a shared list, so most tests compare one ordered list: retrieve, retriever
 * deleted, complete, loader deleted. A loader deletes itself and the retriever it has taken on, so
 * tests read its state inside the receiver's slot and keep copies, not the pointer. The format
 * must be registered before a load starts, which the fixture's SetUp does.
 */
#include "loader.h"
#include "loader_p.h"

#include "abstractparser.h"
#include "dataretriever.h"
#include "documentsource.h"
#include "feed.h"
#include "pagediscovery.h"
#include "parsercollection.h"
#include "specificdocument.h"
#include "testsupport.h"

#include <QDomDocument>
#include <QDomElement>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace Rivora;

namespace {

// A format of the tests' own in the global registry: <loadertest title="..."/>.
class TestDocument : public SpecificDocument
{
public:
    explicit TestDocument(const QString &title)
        : m_title(title)
    {
    }
    bool accept(DocumentVisitor *) override { return false; }
    bool isValid() const override { return true; }
    // Carries the title to TestMapper, which sees just the SpecificDocument interface and so needs
    // no cast.
    QString debugInfo() const override { return m_title; }
    QString m_title;
};

// The root tag decides alone, so the RSS, Atom and HTML inputs below are left to the other
// parsers, while any loadertest element is taken, even one without a title.
class TestParser : public AbstractParser
{
public:
    bool accept(const DocumentSource &source) const override
    {
        return source.asDomDocument().documentElement().tagName() == QLatin1String("loadertest");
    }
    SpecificDocumentPtr parse(const DocumentSource &source) const override
    {
        return SpecificDocumentPtr(
            new TestDocument(source.asDomDocument().documentElement().attribute(QStringLiteral("title"))));
    }
    QString format() const override { return QStringLiteral("loadertest"); }
};

// Closes the chain from bytes to feed: the title attribute becomes debugInfo() and then the
// StubFeed's title, which Receiver prints as feed=Fetched for testFeed.
class TestMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override
    {
        return FeedPtr(new TestSupport::StubFeed(document, document->debugInfo()));
    }
};

// SetUp calls this before each fixture test, but the registry is global. The static makes the
// first call register the format and later calls just check the stored result.
void registerTestFormat()
{
    static bool registered = parserCollection()->registerParser(new TestParser, new TestMapper);
    // A fatal failure here returns from this helper alone; GoogleTest then skips the test body
    // because SetUp recorded a fatal failure.
    ASSERT_TRUE(registered);
}

const QByteArray testFeed = "<loadertest title=\"Fetched\"/>";

// Records what happens to it in the shared event list.
class TestRetriever : public DataRetriever
{
    Q_OBJECT

public:
    // ReportAtOnce emits inside retrieve(), hence while loadFrom() is still on the stack;
    // ReportLater needs a running event loop; ReportNever leaves the load open.
    enum Mode { ReportAtOnce, ReportLater, ReportNever };

    // The list is borrowed and is written to even in the destructor, so it has to outlive the
    // retriever.
    TestRetriever(QStringList *events, Mode mode, const QByteArray &bytes, bool success, int code = 0)
        : m_events(events)
        , m_mode(mode)
        , m_bytes(bytes)
        , m_success(success)
        , m_code(code)
    {
    }

    ~TestRetriever() override
    {
        // QObject drops its connections after this body has run, so the emission below still
        // reaches any slot left connected. A loader that still listened would take it as a failed
        // transfer and announce twice.
        m_events->append(QStringLiteral("retriever deleted"));
        // Network retrievers abort a running transfer here, which reports it.
        if (reportOnDestruction)
            emit dataRetrieved(m_bytes, false);
        // Retrievers release their buffer when they go; a loader still
        // reading the emitted reference afterwards would see no bytes.
        m_bytes.clear();
    }

    // Nothing may touch a member after an emission here, since this object may be gone by then.
    // That is why the event is appended first. The timer has this object as its context, so
    // deleting the retriever cancels a report still waiting.
    void retrieve(const QUrl &url) override
    {
        m_events->append(QStringLiteral("retrieve ") + url.toString());
        // The bytes are a member, as retrievers usually hand them over; the
        // loader deletes this object during the emission.
        if (m_mode == ReportAtOnce)
            emit dataRetrieved(m_bytes, m_success);
        else if (m_mode == ReportLater)
            QTimer::singleShot(0, this, [this] { emit dataRetrieved(m_bytes, m_success); });
    }

    int errorCode() const override { return m_code; }

    // The test is for null, not empty: an unset hint falls back to the base class, while an empty
    // one that was set would be passed on as it is.
    QByteArray charsetHint() const override { return hint.isNull() ? DataRetriever::charsetHint() : hint; }

    void abort() override
    {
        // Appended before the emission, so that an announcement wrongly caused by the report would
        // show up after the abort in the list.
        m_events->append(QStringLiteral("retriever aborted"));
        // Aborting a transfer finishes it at once, and that is reported.
        if (reportOnAbort)
            emit dataRetrieved(m_bytes, false);
    }

    // Both switches add a report with success false at a moment when the outcome is already
    // settled; the tests using them expect no further completion.
    bool reportOnAbort = false;
    bool reportOnDestruction = false;
    QByteArray hint;

private:
    QStringList *m_events;
    Mode m_mode;
    QByteArray m_bytes;
    bool m_success;
    int m_code;
};

// Writes an announcement and the loader's state at that moment into one line, so that a case can
// check the signal's arguments and the getters with a single string.
class Receiver : public QObject
{
    Q_OBJECT

public:
    explicit Receiver(QStringList *events)
        : m_events(events)
    {
    }

    // Runs inside the slot, while the loader is still valid.
    std::function<void(Loader *)> during;

public Q_SLOTS:
    // The types are written with their namespace because the string-based SLOT() connection
    // compares signatures as text after normalizing.
    void complete(Rivora::Loader *loader, Rivora::FeedPtr feed, Rivora::ErrorCode error)
    {
        // Enums print as numbers, a null feed as "null" and an empty URL as nothing, for example
        // "complete 5 feed=null errorCode=5 retrieverError=42 discovered=". Chained arg() calls
        // fill the lowest marker left, so a test title must not hold text like %3.
        m_events->append(QStringLiteral("complete %1 feed=%2 errorCode=%3 retrieverError=%4 discovered=%5")
                             .arg(error)
                             .arg(feed ? feed->title() : QStringLiteral("null"))
                             .arg(loader->errorCode())
                             .arg(loader->retrieverError())
                             .arg(loader->discoveredFeedURL().toString()));
        // Comes last because the callback may delete the loader; the pointer is not used after it.
        if (during)
            during(loader);
    }

private:
    QStringList *m_events;
};

class LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestFormat(); }

    // The caller gets a pointer it must not delete after a load or an abort, since the loader then
    // deletes itself. The lambda holds the fixture's address, so the loader has to be gone before
    // the fixture is.
    Loader *createLoader()
    {
        Loader *loader =
            Loader::create(&receiver, SLOT(complete(Rivora::Loader *, Rivora::FeedPtr, Rivora::ErrorCode)));
        // QObject's destructor emits this signal, so "loader deleted" records the real end of the
        // object and not a request to delete it later.
        QObject::connect(loader, &QObject::destroyed, [this] {
            events.append(QStringLiteral("loader deleted"));
            loaderDeleted = true;
        });
        return loader;
    }

    // Runs the event loop until the loader is gone (or a generous limit).
    void waitForLoader()
    {
        // A 1 ms poll watches the flag. On the 10 second limit the function returns without
        // failing by itself; the comparison of events afterwards then lacks the loader's deletion.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (loaderDeleted)
                loop.quit();
        });
        poll.start(1);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // With an immediate report the loader may already be gone, and then no loop is needed.
        if (!loaderDeleted)
            loop.exec();
    }

    // Lets pending events run, to show that nothing else arrives.
    static void drainEvents()
    {
        // 20 ms is ample for the retriever's zero timer, so a late second report would have landed
        // in the list by the time this returns.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Declared before receiver, which stores its address, so the list is built first and destroyed
    // last.
    QStringList events;
    Receiver receiver{&events};
    bool loaderDeleted = false;
};

const QUrl feedUrl(QStringLiteral("http://example.org/feed"));

// One row of input and its outcome. The completion is compared as exact text, and the name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct CompletionCase {
    const char *name;
    TestRetriever::Mode mode;
    QByteArray bytes;
    bool success;
    // Expected back as retrieverError even when the transfer succeeds: FeedLater reports 3 beside
    // errorCode 0.
    int code;
    const char *completion;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CompletionCase; otherwise failures would print the raw bytes of the struct.
void PrintTo(const CompletionCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoaderCompletion : public LoaderTest, public ::testing::WithParamInterface<CompletionCase>
{
};

// Bytes that are not well-formed XML end in 6 (the unclosed br, the broken entry, empty input),
// well-formed XML that no parser takes in 7. Either way a page can still yield a discovered URL.
// The RSS title stays escaped as "Real &amp; RSS".
const CompletionCase completionCases[] = {
    {"FeedAtOnce", TestRetriever::ReportAtOnce, testFeed, true, 0,
        "complete 0 feed=Fetched errorCode=0 retrieverError=0 discovered="},
    {"FeedLater", TestRetriever::ReportLater, testFeed, true, 3,
        "complete 0 feed=Fetched errorCode=0 retrieverError=3 discovered="},
    {"FailureAtOnce", TestRetriever::ReportAtOnce, testFeed, false, 42,
        "complete 5 feed=null errorCode=5 retrieverError=42 discovered="},
    {"FailureLater", TestRetriever::ReportLater, QByteArray(), false, 42,
        "complete 5 feed=null errorCode=5 retrieverError=42 discovered="},
    {"Rss2Feed", TestRetriever::ReportLater,
        "<rss version=\"2.0\"><channel><title>Real &amp; RSS</title><item><title>i</title></item></channel></rss>",
        true, 0, "complete 0 feed=Real &amp; RSS errorCode=0 retrieverError=0 discovered="},
    {"HtmlPage", TestRetriever::ReportLater,
        "<html><head><link rel=alternate type=\"application/rss+xml\" title=t href=\"/rss.xml\"><br></head></html>",
        true, 0, "complete 6 feed=null errorCode=6 retrieverError=0 discovered=http://example.org/rss.xml"},
    {"XhtmlPage", TestRetriever::ReportAtOnce,
        "<html><head><link rel=\"alternate\" type=\"application/atom+xml\" href=\"http://example.org/atom\"/>"
        "</head></html>",
        true, 0, "complete 7 feed=null errorCode=7 retrieverError=0 discovered=http://example.org/atom"},
    // Feeds that fail to parse are no pages, whatever links they hold.
    {"BrokenFeed", TestRetriever::ReportAtOnce,
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><link rel=\"alternate\" type=\"application/atom+xml\" "
        "href=\"http://example.org/\"/><entry><title>x</entry>",
        true, 0, "complete 6 feed=null errorCode=6 retrieverError=0 discovered="},
    {"AtomWithoutNamespace", TestRetriever::ReportAtOnce,
        "<feed><link rel=\"alternate\" type=\"application/atom+xml\" href=\"http://example.org/\"/></feed>", true, 0,
        "complete 7 feed=null errorCode=7 retrieverError=0 discovered="},
    {"NotAFeedNoLink", TestRetriever::ReportAtOnce, "<html/>", true, 0,
        "complete 7 feed=null errorCode=7 retrieverError=0 discovered="},
    {"EmptyBytes", TestRetriever::ReportAtOnce, QByteArray(), true, 0,
        "complete 6 feed=null errorCode=6 retrieverError=0 discovered="},
};

// The retriever goes first, then the one announcement, then the loader.
TEST_P(LoaderCompletion, AnnouncesOnceAndDeletesBoth)
{
    const CompletionCase &c = GetParam();
    TestSupport::LogCapture log;
    Loader *loader = createLoader();
    auto *retriever = new TestRetriever(&events, c.mode, c.bytes, c.success, c.code);
    // The destructor's report carries success false. If it got through, a good feed would end in a
    // second completion or in code 5 instead of 0.
    retriever->reportOnDestruction = true;
    loader->loadFrom(feedUrl, retriever);
    waitForLoader();
    // The loader is gone by now; this gives stray reports time to appear before the list is
    // compared.
    drainEvents();
    EXPECT_EQ(events,
        QStringList({QStringLiteral("retrieve http://example.org/feed"), QStringLiteral("retriever deleted"),
            QString::fromLatin1(c.completion), QStringLiteral("loader deleted")}));
}

INSTANTIATE_TEST_SUITE_P(Retrievers, LoaderCompletion, ::testing::ValuesIn(completionCases),
    [](const ::testing::TestParamInfo<CompletionCase> &info) { return std::string(info.param.name); });

TEST_F(LoaderTest, SecondLoadIsIgnoredAndItsRetrieverLeftAlone)
{
    Loader *loader = createLoader();
    // Reporting later keeps this load open while the second one is offered.
    loader->loadFrom(feedUrl, new TestRetriever(&events, TestRetriever::ReportLater, testFeed, true));
    // A list of its own shows whether the second retriever was touched at all: it would report a
    // failure at once if started.
    QStringList secondEvents;
    auto *second = new TestRetriever(&secondEvents, TestRetriever::ReportAtOnce, QByteArray(), false);
    loader->loadFrom(QUrl(QStringLiteral("http://example.org/second")), second);
    waitForLoader();
    EXPECT_EQ(events,
        QStringList({QStringLiteral("retrieve http://example.org/feed"), QStringLiteral("retriever deleted"),
            QStringLiteral("complete 0 feed=Fetched errorCode=0 retrieverError=0 discovered="),
            QStringLiteral("loader deleted")}));
    EXPECT_TRUE(secondEvents.isEmpty());
    // The refused retriever still belongs to the caller. Had the loader taken it, this would
    // delete it twice.
    delete second;
    EXPECT_EQ(secondEvents, QStringList({QStringLiteral("retriever deleted")}));
}

// With load false, abort() meets a loader that has no retriever, and it must still announce code 1
// and delete itself.
struct AbortCase {
    const char *name;
    bool load;
    bool reportOnAbort;
};

class LoaderAbort : public LoaderTest, public ::testing::WithParamInterface<AbortCase>
{
};

// A retriever that reports from inside its abort() must not complete the
// loader a second time or have it deleted twice: the outcome is Aborted.
TEST_P(LoaderAbort, AnnouncesAbortedOnceAndDeletesBoth)
{
    const AbortCase &c = GetParam();
    Loader *loader = createLoader();
    QStringList expected;
    if (c.load) {
        // The report waits on a zero timer and no event loop runs before abort(), so the load is
        // certain to be still open at that point.
        auto *retriever = new TestRetriever(&events, TestRetriever::ReportLater, testFeed, true);
        retriever->reportOnAbort = c.reportOnAbort;
        retriever->reportOnDestruction = true;
        loader->loadFrom(feedUrl, retriever);
        expected << QStringLiteral("retrieve http://example.org/feed") << QStringLiteral("retriever aborted")
                 << QStringLiteral("retriever deleted");
    }
    loader->abort();
    expected << QStringLiteral("complete 1 feed=null errorCode=1 retrieverError=0 discovered=")
             << QStringLiteral("loader deleted");
    // Compared before any event loop runs: abort() has to announce and delete both objects before
    // it returns.
    EXPECT_EQ(events, expected);
    // The retriever's pending report died with it.
    drainEvents();
    EXPECT_EQ(events, expected);
}

INSTANTIATE_TEST_SUITE_P(States, LoaderAbort,
    ::testing::Values(AbortCase{"DuringLoad", true, false}, AbortCase{"RetrieverReportsOnAbort", true, true},
        AbortCase{"BeforeAnyLoad", false, false}),
    [](const ::testing::TestParamInfo<AbortCase> &info) { return std::string(info.param.name); });

// Receivers that touch the loader during the announcement (against the
// rules, but easy to write) get one announcement and one deletion.
TEST_F(LoaderTest, ReceiverActingOnTheLoaderDuringTheAnnouncement)
{
    QStringList spareEvents;
    // Lives on the stack, so the loader must not take ownership of it; deleting it would be an
    // error in itself.
    TestRetriever spare(&spareEvents, TestRetriever::ReportAtOnce, testFeed, true);
    const std::pair<const char *, std::function<void(Loader *)>> actions[] = {
        {"abort", [](Loader *loader) { loader->abort(); }},
        {"load again", [&spare](Loader *loader) { loader->loadFrom(feedUrl, &spare); }},
        {"delete", [](Loader *loader) { delete loader; }},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.first);
        // The fixture's list and flag are shared by the three rounds and have to start afresh in
        // each.
        events.clear();
        loaderDeleted = false;
        receiver.during = action.second;
        Loader *loader = createLoader();
        loader->loadFrom(feedUrl, new TestRetriever(&events, TestRetriever::ReportAtOnce, testFeed, true));
        drainEvents();
        EXPECT_EQ(events,
            QStringList({QStringLiteral("retrieve http://example.org/feed"), QStringLiteral("retriever deleted"),
                QStringLiteral("complete 0 feed=Fetched errorCode=0 retrieverError=0 discovered="),
                QStringLiteral("loader deleted")}));
    }
    // The retriever offered during the announcement stays the caller's.
    EXPECT_TRUE(spareEvents.isEmpty());
    // The stored callback can refer to locals of this test, while the receiver lives on until the
    // fixture is destroyed.
    receiver.during = nullptr;
}

TEST_F(LoaderTest, CreateWithoutReceiverAndConnectLater)
{
    Loader *loader = Loader::create();
    std::vector<ErrorCode> outcomes;
    // No event loop runs in this test, so the outcome must arrive inside loadFrom(). The vector
    // also catches a second announcement, which a single variable would hide.
    QObject::connect(loader, &Loader::loadingComplete, [&](Loader *, FeedPtr feed, ErrorCode error) {
        EXPECT_EQ(feed->title(), QStringLiteral("Fetched"));
        outcomes.push_back(error);
    });
    loader->loadFrom(feedUrl, new TestRetriever(&events, TestRetriever::ReportAtOnce, testFeed, true));
    EXPECT_EQ(outcomes, std::vector<ErrorCode>({Success}));
}

// The retriever's charset and the loader's recovery reach the source the
// bytes are parsed from, which the receiver can read for its diagnostics.
TEST_F(LoaderTest, PassesCharsetHintAndRecoveryToTheSource)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray hint;
        bool recovery;
        const char *completion;
        QString sourceHint;
    };
    // The byte E9 alone is not valid UTF-8. Without help it becomes U+FFFD; the ISO-8859-1 hint or
    // recovery turns it into U+00E9. Recovery leaves the source's hint unset, so the rows tell the
    // two routes apart.
    const Case cases[] = {
        {"no hint", "<loadertest title=\"Caf\xe9\"/>", QByteArray(), false,
            "complete 0 feed=Caf\ufffd errorCode=0 retrieverError=0 discovered=", QString()},
        {"hint", "<loadertest title=\"Caf\xe9\"/>", "ISO-8859-1", false,
            "complete 0 feed=Caf\u00e9 errorCode=0 retrieverError=0 discovered=", QStringLiteral("ISO-8859-1")},
        {"recovery", "<loadertest title=\"Caf\xe9\"/>", QByteArray(), true,
            "complete 0 feed=Caf\u00e9 errorCode=0 retrieverError=0 discovered=", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        loaderDeleted = false;
        DocumentSource seen;
        // Copies the source during the announcement, as the loader does not live long enough to be
        // asked afterwards.
        receiver.during = [&seen](Loader *loader) { seen = loader->documentSource(); };
        Loader *loader = createLoader();
        // Before a load, recovery is off and the source holds null bytes.
        EXPECT_FALSE(loader->recovery());
        EXPECT_TRUE(loader->documentSource().asByteArray().isNull());
        loader->setRecovery(c.recovery);
        EXPECT_EQ(loader->recovery(), c.recovery);
        auto *retriever = new TestRetriever(&events, TestRetriever::ReportAtOnce, c.bytes, true);
        retriever->hint = c.hint;
        loader->loadFrom(feedUrl, retriever);
        waitForLoader();
        // Index 2 is the completion, after "retrieve" and "retriever deleted". value() gives an
        // empty string if the list is shorter, so the test fails instead of stopping on an
        // assertion.
        EXPECT_EQ(events.value(2), QString::fromUtf8(c.completion));
        EXPECT_EQ(seen.asByteArray(), c.bytes);
        EXPECT_EQ(QString::fromLatin1(seen.charsetHint()), c.sourceHint);
        EXPECT_EQ(seen.recovery(), c.recovery);
        EXPECT_EQ(seen.url(), feedUrl.toString(QUrl::FullyEncoded));
    }
    receiver.during = nullptr;
}

// What the page advertises beyond its first feed, for pages only.
TEST_F(LoaderTest, DiscoveryListsAllThePageAdvertises)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool page;
        int feeds;
    };
    // A page without feeds still has a discovery, just an empty one, whereas a parsed feed or
    // other XML has a null one. In the first row the icon link is not counted, so feeds is 2.
    const Case cases[] = {
        {"page",
            "<!DOCTYPE html><link rel=alternate type=application/rss+xml href=/a>"
            "<link rel=alternate type=application/atom+xml href=/b><link rel=icon href=/i.png>",
            true, 2},
        {"page without feeds", "<html><body>nothing</body></html>", true, 0},
        {"feed", testFeed, false, 0},
        {"other XML", "<nofeed/>", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loaderDeleted = false;
        PageDiscovery seen;
        receiver.during = [&seen](Loader *loader) { seen = loader->discovery(); };
        createLoader()->loadFrom(feedUrl, new TestRetriever(&events, TestRetriever::ReportAtOnce, c.bytes, true));
        waitForLoader();
        EXPECT_EQ(seen.isNull(), !c.page);
        EXPECT_EQ(seen.feeds().size(), c.feeds);
        // Guards at(1), which requires a second entry.
        if (c.feeds > 1) {
            EXPECT_EQ(seen.feeds().at(1).url(), QUrl(QStringLiteral("http://example.org/b")));
            EXPECT_EQ(seen.icons().value(0).url(), QUrl(QStringLiteral("http://example.org/i.png")));
        }
    }
    receiver.during = nullptr;
}

// The source gets the URL in its encoded form, escapes as they were.
TEST_F(LoaderTest, SourceUrlKeepsItsEscapes)
{
    DocumentSource seen;
    receiver.during = [&seen](Loader *loader) { seen = loader->documentSource(); };
    Loader *loader = createLoader();
    // Decoding would change the meaning: %2F would become a path separator and %26 would split the
    // q parameter in two.
    loader->loadFrom(QUrl(QStringLiteral("http://example.org/a%20b/feed%2F1?q=a%26b&r=%25")),
        new TestRetriever(&events, TestRetriever::ReportAtOnce, testFeed, true));
    waitForLoader();
    EXPECT_EQ(seen.url(), QStringLiteral("http://example.org/a%20b/feed%2F1?q=a%26b&r=%25"));
    receiver.during = nullptr;
}

// String-based connections and queued arguments look types up by name, so these spellings are part
// of what applications rely on.
TEST(LoaderMetaObject, NamesSeenByApplications)
{
    EXPECT_STREQ(Loader::staticMetaObject.className(), "Rivora::Loader");
    EXPECT_STREQ(DataRetriever::staticMetaObject.className(), "Rivora::DataRetriever");
    // indexOfSignal() wants the normalized form, without the spaces before the asterisk, and
    // returns -1 when nothing matches.
    const int signal = Loader::staticMetaObject.indexOfSignal(
        QMetaObject::normalizedSignature("loadingComplete(Rivora::Loader *, Rivora::FeedPtr, Rivora::ErrorCode)"));
    ASSERT_GE(signal, 0);
    // Normalizing also drops const and the reference, so a const QByteArray & parameter is listed
    // as QByteArray.
    EXPECT_GE(DataRetriever::staticMetaObject.indexOfSignal("dataRetrieved(QByteArray,bool)"), 0);

    // Asking for the argument types registers the loader pointer type.
    const QMetaMethod method = Loader::staticMetaObject.method(signal);
    const int loaderType = method.parameterType(0);
    EXPECT_EQ(QMetaType::type("Rivora::Loader*"), loaderType);
    EXPECT_STREQ(QMetaType::typeName(loaderType), "Rivora::Loader*");
    EXPECT_NE(QMetaType::type("Rivora::FeedPtr"), QMetaType::UnknownType);
}

TEST_F(LoaderTest, RetrieverErrorIsLoggedAtDebugLevel)
{
    EXPECT_STREQ(lcRivora().categoryName(), "xw.rivora");
    EXPECT_TRUE(lcRivora().isInfoEnabled());
    EXPECT_TRUE(lcRivora().isWarningEnabled());
    EXPECT_FALSE(lcRivora().isDebugEnabled());

    {
        // The retriever reports at once, so the load is over before the messages are read. A
        // capture per block keeps the two loads apart.
        TestSupport::LogCapture log;
        createLoader()->loadFrom(
            feedUrl, new TestRetriever(&events, TestRetriever::ReportAtOnce, QByteArray(), false, 42));
        EXPECT_TRUE(log.messages().isEmpty());
    }
    // Filter rules hold for the whole process, so they are cleared again below; otherwise later
    // tests would run with debug output on.
    QLoggingCategory::setFilterRules(QStringLiteral("xw.rivora.debug=true"));
    {
        TestSupport::LogCapture log;
        createLoader()->loadFrom(
            feedUrl, new TestRetriever(&events, TestRetriever::ReportAtOnce, QByteArray(), false, 42));
        EXPECT_EQ(log.messages(), QStringList({QStringLiteral("Retriever error: 42")}));
        EXPECT_EQ(log.types(), QList<QtMsgType>({QtDebugMsg}));
    }
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lcRivora().isDebugEnabled());
}

} // namespace

#include "loader_test.moc"
