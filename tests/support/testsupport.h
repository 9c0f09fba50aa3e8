#ifndef RIVORA_TESTSUPPORT_H
#define RIVORA_TESTSUPPORT_H

#include "feed.h"
#include "specificdocument.h"

#include <QByteArray>
#include <QDomElement>
#include <QMultiMap>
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

// Root element of a namespace-aware parse of xml. The document goes away on
// return: tests that need the element's parent or document keep their own.
QDomElement rootOf(const QByteArray &xml);

// A feed with nothing in it: null or empty answers everywhere, the given
// document and title. Tests override what they need.
class StubFeed : public Feed
{
public:
    explicit StubFeed(SpecificDocumentPtr document = SpecificDocumentPtr(), const QString &title = QString())
        : m_document(document)
        , m_title(title)
    {
    }
    SpecificDocumentPtr specificDocument() const override { return m_document; }
    QList<ItemPtr> items() const override { return {}; }
    QList<CategoryPtr> categories() const override { return {}; }
    QString title() const override { return m_title; }
    QString link() const override { return QString(); }
    QString description() const override { return QString(); }
    ImagePtr image() const override { return ImagePtr(); }
    ImagePtr icon() const override { return ImagePtr(); }
    QList<PersonPtr> authors() const override { return {}; }
    QString language() const override { return QString(); }
    QString copyright() const override { return QString(); }
    QMultiMap<QString, QDomElement> extensionElements() const override { return {}; }

private:
    SpecificDocumentPtr m_document;
    QString m_title;
};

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
