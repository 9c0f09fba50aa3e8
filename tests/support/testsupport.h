#ifndef RIVORA_TESTSUPPORT_H
#define RIVORA_TESTSUPPORT_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest print QStrings and tell a null string from an empty one.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &str, std::ostream *os);
void PrintTo(const QByteArray &bytes, std::ostream *os);
QT_END_NAMESPACE

namespace Rivora {
namespace TestSupport {

// QString's == takes a null string for an empty one; this check does not.
::testing::AssertionResult exactString(
    const char *actualExpr, const char *expectedExpr, const QString &actual, const QString &expected);

// Reads tests/<relativePath>; fails the current test when the file is missing.
QByteArray fixture(const QString &relativePath);

// Absolute path of tests/<relativePath>.
QString fixturePath(const QString &relativePath);

// Collects the messages Qt logs while it is alive.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList messages() const;
    QList<QtMsgType> types() const;

private:
    QtMessageHandler m_previous;
};

} // namespace TestSupport
} // namespace Rivora

#define EXPECT_STR(actual, expected) EXPECT_PRED_FORMAT2(::Rivora::TestSupport::exactString, actual, expected)

#endif
