// The tool's scheduler: the order transfers start in, and its limits.
#include "network/scheduler_p.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the scheduler has started what it can.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(SchedulerTest, StartsInOrderWithinTheLimits)
{
    // Three jobs, two per host: a's third waits and lets b and the file pass.
    Scheduler scheduler(3, 2);
    QStringList started;
    const auto ask = [&](const QString &host, const QString &name) {
        scheduler.request(host, [&started, name] { started.append(name); });
    };
    ask(QStringLiteral("a"), QStringLiteral("a1"));
    ask(QStringLiteral("a"), QStringLiteral("a2"));
    ask(QStringLiteral("a"), QStringLiteral("a3"));
    ask(QStringLiteral("b"), QStringLiteral("b1"));
    ask(QString(), QStringLiteral("f1"));
    ask(QStringLiteral("b"), QStringLiteral("b2"));
    settle();
    EXPECT_EQ(started, QStringList({"a1", "a2", "b1"}));
    EXPECT_EQ(scheduler.running(), 3);

    // A slot of b frees: a3 still waits for its host, so f1 comes first.
    scheduler.release(QStringLiteral("b"));
    settle();
    EXPECT_EQ(started.mid(3), QStringList({"f1"}));

    // A slot of a frees: a3 was asked for before b2.
    scheduler.release(QStringLiteral("a"));
    settle();
    EXPECT_EQ(started.mid(4), QStringList({"a3"}));

    scheduler.release(QString());
    settle();
    EXPECT_EQ(started.mid(5), QStringList({"b2"}));
    EXPECT_EQ(scheduler.running(), 3);

    // A host whose transfers all ended starts afresh.
    for (const char *host : {"a", "a", "b"})
        scheduler.release(QLatin1String(host));
    settle();
    EXPECT_EQ(scheduler.running(), 0);
    ask(QStringLiteral("a"), QStringLiteral("a4"));
    ask(QStringLiteral("a"), QStringLiteral("a5"));
    ask(QStringLiteral("a"), QStringLiteral("a6"));
    settle();
    EXPECT_EQ(started.mid(6), QStringList({"a4", "a5"}));
}

TEST(SchedulerTest, ManyWaitingOnOneHostAllRunTwoAtATime)
{
    Scheduler scheduler(8, 2);
    constexpr int count = 2000;
    QList<int> order;
    int mostRunning = 0;
    QEventLoop loop;
    for (int i = 0; i < count; ++i) {
        const QString host = i % 5 == 0 ? QStringLiteral("other") : QStringLiteral("one");
        scheduler.request(host, [&, i, host] {
            order.append(i);
            mostRunning = qMax(mostRunning, scheduler.running());
            QTimer::singleShot(0, [&, host] {
                scheduler.release(host);
                if (scheduler.running() == 0 && order.size() == count)
                    loop.quit();
            });
        });
    }
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(order.size(), count);
    EXPECT_EQ(mostRunning, 4);
    // Each host's transfers start in the order asked for.
    int lastOne = -1;
    int lastOther = -1;
    for (int i : order) {
        int &last = i % 5 == 0 ? lastOther : lastOne;
        EXPECT_LT(last, i);
        last = i;
    }
}

} // namespace
