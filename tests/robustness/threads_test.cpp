// Separate feeds parsed on many threads at once give what one thread gives:
// the same neutral model, down to every accessor and both dumps, and each
// thread's own lastError(). Run under ThreadSanitizer in CI as well.
#include "readall.h"
#include "testsupport.h"

#include "documentsource.h"
#include "parsercollection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QVector>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Rivora;

namespace {

struct Case {
    QString name;
    QByteArray bytes;
    QString formatHint;
};

// Every fixture of the tree (so every format it reads), and broken input.
QVector<Case> cases()
{
    QVector<Case> result;
    QStringList paths;
    QDirIterator it(TestSupport::fixturePath(QString()), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/fixtures/")))
            paths << path;
    }
    paths.sort();
    for (const QString &path : qAsConst(paths)) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        result.append(
            Case{QDir(TestSupport::fixturePath(QString())).relativeFilePath(path), file.readAll(), QString()});
    }
    const QByteArray rdf = TestSupport::fixture(QStringLiteral("robustness/fixtures/news_rdf.xml"));
    result.append(Case{QStringLiteral("empty"), QByteArray(), QString()});
    result.append(Case{QStringLiteral("truncated RDF"), rdf.left(rdf.size() / 2), QString()});
    result.append(Case{QStringLiteral("RDF with the Atom hint"), rdf, QStringLiteral("atom")});
    result.append(Case{QStringLiteral("not a feed"), QByteArray("<html><body>no feed</body></html>"), QString()});
    result.append(Case{QStringLiteral("RDF without a channel"),
        QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>"), QString()});
    return result;
}

// What a parse gives, as text: the thread's lastError() and everything the
// neutral model reads.
QString outcome(const Case &c)
{
    const FeedPtr feed = parse(DocumentSource(c.bytes, QStringLiteral("http://example.org/feed")), c.formatHint);
    return QString::number(parserCollection()->lastError()) + QLatin1Char('\n') + TestSupport::readEverything(feed);
}

// Drops the warnings of the broken cases, from any thread.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The registry, the vocabularies and every other table are made on first
// use: here by eight threads at once (each test runs in a process of its
// own). All begin with the same feed, which reads dates, then each walks the
// cases from its own start.
TEST(Threads, FirstUseFromManyThreadsAtOnce)
{
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const QVector<Case> all = cases();
    const int threads = 8;
    std::vector<ParserCollection<Feed> *> registries(threads, nullptr);
    std::vector<std::vector<QString>> outcomes(threads, std::vector<QString>(all.size()));
    std::vector<QString> first(threads);
    int rdf = 0;
    while (rdf < all.size() - 1 && !all.at(rdf).name.endsWith(QLatin1String("news_rdf.xml")))
        ++rdf;
    std::atomic<int> waiting{threads};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            // All start together, so the first calls meet.
            --waiting;
            while (waiting.load() > 0)
                std::this_thread::yield();
            registries[t] = parserCollection();
            first[t] = outcome(all.at(rdf));
            for (int k = 0; k < all.size(); ++k) {
                const int i = (k + t * all.size() / threads) % all.size();
                outcomes[t][i] = outcome(all.at(i));
            }
        });
    }
    for (std::thread &thread : pool)
        thread.join();
    for (int i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all.at(i).name.toStdString());
        const QString expected = outcome(all.at(i));
        for (int t = 0; t < threads; ++t) {
            EXPECT_STR(outcomes[t][i], expected);
            if (i == rdf) {
                EXPECT_STR(first[t], expected);
            }
        }
    }
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(registries[t], parserCollection());
    qInstallMessageHandler(previous);
}

TEST(Threads, EightThreadsGiveWhatOneThreadGives)
{
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const QVector<Case> all = cases();
    ASSERT_GT(all.size(), 20);
    QVector<QString> expected;
    for (const Case &c : all)
        expected.append(outcome(c));
    // The set holds both successes and each kind of failure.
    for (const ErrorCode code : {Success, MalformedXml, NoParserAccepted, InvalidDocument}) {
        const QString prefix = QString::number(code) + QLatin1Char('\n');
        EXPECT_TRUE(
            std::any_of(expected.cbegin(), expected.cend(), [&](const QString &e) { return e.startsWith(prefix); }))
            << "no case ends in error " << code;
    }

    const int threads = 8;
    const int rounds = 200;
    std::atomic<int> mismatches{0};
    std::mutex firstMismatchMutex;
    QString firstMismatch;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            // Each thread walks the cases from its own start, so different
            // feeds and formats meet at every moment.
            for (int round = 0; round < rounds; ++round) {
                for (int k = 0; k < all.size(); ++k) {
                    const int i = (k + t * 7 + round) % all.size();
                    if (outcome(all.at(i)) == expected.at(i))
                        continue;
                    if (mismatches++ == 0) {
                        const std::lock_guard<std::mutex> lock(firstMismatchMutex);
                        firstMismatch = all.at(i).name;
                    }
                }
            }
        });
    }
    for (std::thread &thread : pool)
        thread.join();
    qInstallMessageHandler(previous);
    EXPECT_EQ(mismatches.load(), 0) << "first on " << firstMismatch.toStdString();
}

} // namespace
