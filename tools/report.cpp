#include "report.h"

#include "console.h"
#include "feedoutput.h"
#include "options.h"

#include <rivora/feed.h>
#include <rivora/specificdocument.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPair>

namespace {

QByteArray jsonValue(const QJsonValue &value)
{
    // QJsonDocument writes arrays and objects only; strip the brackets.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// An object whose keys keep the order given, members already written.
QByteArray jsonObject(const QVector<QPair<QString, QByteArray>> &members)
{
    QByteArray object = "{";
    for (const auto &member : members) {
        if (object.size() > 1)
            object += ',';
        object += jsonValue(member.first) + ':' + member.second;
    }
    return object + '}';
}

QJsonValue stringOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QByteArray httpJson(const Rivora::NetworkResponse &http)
{
    const auto header = [](const QByteArray &value) {
        return jsonValue(value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromLatin1(value)));
    };
    // Retry-After as sent: a number of seconds, or the text of a date.
    bool seconds = false;
    const qint64 retryAfter = http.retryAfter.toLongLong(&seconds);
    return jsonObject({{QStringLiteral("status"), QByteArray::number(http.status)},
        {QStringLiteral("etag"), header(http.eTag)}, {QStringLiteral("lastModified"), header(http.lastModified)},
        {QStringLiteral("maxAge"), http.maxAge ? QByteArray::number(*http.maxAge) : QByteArray("null")},
        {QStringLiteral("retryAfter"),
            seconds && retryAfter >= 0 ? QByteArray::number(retryAfter) : header(http.retryAfter)}});
}

bool failed(const FetchResult &result)
{
    return result.exitStatus != ExitSuccess;
}

QString byteCount(qint64 bytes)
{
    if (bytes < 1000 * 1000)
        return QStringLiteral("%1 kB").arg(bytes / 1000.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / 1e6, 0, 'f', 1);
}

} // namespace

QByteArray resultJsonLine(const Source &source, const FetchResult &result, const Rivora::FeedPtr &feed)
{
    const QByteArray null = "null";
    QJsonArray warnings;
    for (const QString &warning : result.warnings)
        warnings.append(warning);
    return jsonObject({{QStringLiteral("source"), jsonValue(source.name)},
               {QStringLiteral("outcome"), jsonValue(result.outcome)},
               {QStringLiteral("error"), jsonValue(stringOrNull(result.error))},
               {QStringLiteral("discovered"),
                   result.discovered.isEmpty() ? null : jsonValue(result.discovered.toString(QUrl::FullyEncoded))},
               {QStringLiteral("feed"),
                   feed ? QJsonDocument(feedJsonObject(feed)).toJson(QJsonDocument::Compact) : null},
               {QStringLiteral("warnings"), jsonValue(warnings)},
               {QStringLiteral("http"), result.hasHttp && result.http.status != 0 ? httpJson(result.http) : null}})
        + '\n';
}

Report::Report(const Options &options, const QList<Source> &sources)
    : m_options(options)
    , m_sources(sources)
    , m_results(sources.size())
    , m_finished(sources.size(), false)
{
    m_clock.start();
    showProgress();
}

void Report::add(int index, const FetchResult &result)
{
    ++m_done;
    if (failed(result))
        ++m_failed;
    m_bytes += result.bytes;
    if (result.feed)
        m_items += result.feed->items().size();
    m_results[index] = result;
    m_finished[index] = true;
    if (m_options.output == Output::JsonLines) {
        print(index);
    } else {
        // In the order given: print every finished one up to the first that
        // still runs.
        for (; m_printed < m_sources.size() && m_finished.at(m_printed); ++m_printed)
            print(m_printed);
    }
    showProgress();
}

void Report::print(int index)
{
    FetchResult &result = m_results[index];
    // Of a printed result only the counts are kept, not the feed's DOM.
    const Rivora::FeedPtr feed = result.feed;
    result.feed.clear();
    // Relative URLs in the feed's HTML are relative to where it came from.
    const QUrl from = result.discovered.isEmpty() ? m_sources.at(index).url : result.discovered;
    setHtmlSanitizing(m_options.sanitize, isWebUrl(from) ? from.toString(QUrl::FullyEncoded) : QString());
    if (m_options.output == Output::JsonLines) {
        writeOut(resultJsonLine(m_sources.at(index), result, feed));
        return;
    }
    if (!m_options.quiet) {
        for (const QString &warning : result.warnings)
            writeError(QStringLiteral("warning: %1: %2").arg(m_sources.at(index).name, warning));
    }
    for (const QString &line : result.messages)
        writeError(line);
    if (!feed)
        return;
    QByteArray output;
    switch (m_options.output) {
    case Output::Summary:
        output = feedSummary(feed).toUtf8();
        break;
    case Output::Json:
    case Output::JsonLines:
        output = feedJson(feed);
        break;
    case Output::Dump:
        output = feed->debugInfo().toUtf8();
        break;
    case Output::Specific:
        output = feed->specificDocument()->debugInfo().toUtf8();
        break;
    }
    if (m_sources.size() > 1) {
        // Headed by the source, and apart from the one before.
        output.prepend("==> " + m_sources.at(index).name.toUtf8() + " <==\n");
        if (index > 0)
            output.prepend('\n');
    }
    writeOut(output);
}

void Report::showProgress()
{
    if (m_sources.size() < 2)
        return;
    setProgress(complete() ? QString()
                           : QStringLiteral("%1/%2 done, %3 failed, %4")
                                 .arg(m_done)
                                 .arg(m_sources.size())
                                 .arg(m_failed)
                                 .arg(byteCount(m_bytes)));
}

int Report::finish()
{
    setProgress(QString());
    if (m_sources.size() > 1) {
        int shown = 0;
        int notModified = 0;
        int deferred = 0;
        QMap<QString, int> failures;
        for (const FetchResult &result : qAsConst(m_results)) {
            if (failed(result))
                ++failures[result.outcome];
            else if (result.outcome == QLatin1String("NotModified"))
                ++notModified;
            else if (result.outcome == QLatin1String("Deferred"))
                ++deferred;
            else
                ++shown;
        }
        QVector<QPair<QString, QString>> rows{{QStringLiteral("sources"), QString::number(m_sources.size())},
            {QStringLiteral("shown"), QString::number(shown)},
            {QStringLiteral("not modified"), QString::number(notModified)},
            {QStringLiteral("deferred"), QString::number(deferred)},
            {QStringLiteral("failed"), QString::number(m_failed)}};
        for (auto failure = failures.cbegin(); failure != failures.cend(); ++failure)
            rows.append({QStringLiteral("  ") + failure.key(), QString::number(failure.value())});
        rows.append({QStringLiteral("items"), QString::number(m_items)});
        rows.append({QStringLiteral("bytes"), QString::number(m_bytes)});
        rows.append({QStringLiteral("seconds"), QString::number(m_clock.elapsed() / 1000.0, 'f', 2)});
        QByteArray table;
        for (const auto &row : qAsConst(rows))
            table += (row.first.leftJustified(20) + row.second.rightJustified(12) + QLatin1Char('\n')).toUtf8();
        writeErrorText(table);
    }
    for (const FetchResult &result : qAsConst(m_results)) {
        if (failed(result))
            return result.exitStatus;
    }
    return ExitSuccess;
}
