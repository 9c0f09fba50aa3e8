/*
 * Backs the tests with readable Qt strings in failure messages, fixture files, parsed XML roots
 * and a record of what Qt logs. The log record lives in two lists shared by the whole file, which
 * captureHandler() fills while a LogCapture is installed.
 */
#include "testsupport.h"

#include "documentsource.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace of the Qt types.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &str, std::ostream *os)
{
    if (str.isNull())
        *os << "(null QString)";
    else
        *os << '"' << str.toStdString() << '"';
}

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

namespace Rivora {
namespace TestSupport {

namespace {
// A Qt message handler is a plain function without an object, so it can only write to shared
// lists.
QStringList capturedMessages;
QList<QtMsgType> capturedTypes;

void captureHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    capturedTypes.append(type);
    capturedMessages.append(message);
}
} // namespace

QDomElement rootOf(const QByteArray &xml)
{
    return DocumentSource(xml, QString()).asDomDocument().documentElement();
}

::testing::AssertionResult exactString(
    const char *actualExpr, const char *expectedExpr, const QString &actual, const QString &expected)
{
    if (actual == expected && actual.isNull() == expected.isNull())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " is " << ::testing::PrintToString(actual) << ", expected "
                                         << expectedExpr << " = " << ::testing::PrintToString(expected);
}

QString fixturePath(const QString &relativePath)
{
    return QStringLiteral(RIVORA_TEST_DATA_DIR "/") + relativePath;
}

QByteArray fixture(const QString &relativePath)
{
    QFile file(fixturePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        // This failure does not stop the test; the caller goes on with an empty array.
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString();
        return QByteArray();
    }
    return file.readAll();
}

LogCapture::LogCapture()
{
    // A nested capture also empties what the outer one has gathered.
    capturedMessages.clear();
    capturedTypes.clear();
    m_previous = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture()
{
    // Captures must end in reverse order of creation, or a stale handler is put back.
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::messages() const
{
    return capturedMessages;
}

QList<QtMsgType> LogCapture::types() const
{
    return capturedTypes;
}

} // namespace TestSupport
} // namespace Rivora
