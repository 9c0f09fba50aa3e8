/*
 * Gathers the results of a run by source index, writes them out and derives the exit status. The
 * constructor prepares the JSON writer where one is needed; add() takes each result as it
 * finishes, updates the counts and calls print() for what may go out now; finish() closes the
 * output and prints the table. The counts are kept apart from the results, so a printed result can
 * let go of its feed. Warnings, messages, progress and the table go to standard error.
 */
#include "report.h"

#include "console.h"
#include "feedoutput.h"
#include "options.h"
#include "resultjson.h"

#include <rivora/feed.h>
#include <rivora/specificdocument.h>

#include <QPair>

namespace {

bool failed(const FetchResult &result)
{
    return result.failed();
}

// Units are decimal: 500 gives "0.5 kB" and 2500000 gives "2.5 MB".
QString byteCount(qint64 bytes)
{
    if (bytes < 1000 * 1000)
        return QStringLiteral("%1 kB").arg(bytes / 1000.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / 1e6, 0, 'f', 1);
}

} // namespace

// The options are held by reference and must outlive the report; the sources are copied.
Report::Report(const Options &options, const QList<Source> &sources)
    : m_options(options)
    , m_sources(sources)
    , m_results(sources.size())
    , m_finished(sources.size(), false)
{
    const bool json = options.output == Output::Json || options.output == Output::JsonLines;
    if (json)
        m_json.reset(new JsonWriter(
            standardOutput(), options.output == Output::Json ? JsonWriter::Indented : JsonWriter::Compact));
    // A script reading a list gets an array whatever its length.
    m_jsonArray = options.output == Output::Json
        && (sources.size() > 1 || !options.sourcesFile.isEmpty() || !options.opmlFile.isEmpty());
    // Opened before any result is in, so a run whose sources yield no feed still writes a
    // complete, empty array once finish() closes it.
    if (m_jsonArray)
        m_json->beginArray();
    // Off where it would run into JSON on the same terminal: the terminal's
    // title is no better place, as not every terminal has one to set and
    // none can be given back its old one after.
    m_progress = errorIsTerminal() && !options.quiet && sources.size() > 1 && !(json && outputSharesErrorTerminal());
    m_clock.start();
    showProgress();
}

// index is the position in the list given to the constructor. Call this once for each source:
// complete() compares the number of calls with the number of sources.
void Report::add(int index, const FetchResult &result)
{
    ++m_done;
    if (failed(result))
        ++m_failed;
    m_bytes += result.bytes;
    // Counted here because print() drops the feed.
    if (result.feed)
        m_items += result.feed->items().size();
    m_results[index] = result;
    m_finished[index] = true;
    // If three sources finish in the order 2, 0, 1, JSON lines come out in that order too.
    // Otherwise 2 is held back, 0 prints itself, and 1 prints 1 and then 2.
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
    // The local pointer keeps the feed until this returns; the outcome and movedTo stay in
    // m_results, where finish() reads them.
    result.feed.clear();
    const Source &source = m_sources.at(index);
    const OutputSettings settings = outputSettings(source, result);
    // A result without a feed gets its line too. Returning here keeps warnings off standard error,
    // as they are part of the object.
    if (m_options.output == Output::JsonLines) {
        writeResultJson(*m_json, source.name, result, feed, settings);
        m_json->raw("\n", 1);
        m_json->flush();
        return;
    }
    if (!m_options.quiet) {
        for (const QString &warning : result.warnings)
            writeError(QStringLiteral("warning: %1: %2").arg(source.name, warning));
        for (const QString &line : result.messages)
            writeError(line);
    } else if (failed(result) && !result.messages.isEmpty()) {
        // The failure is the last line of a failed result.
        writeError(result.messages.last());
    }
    if (m_options.output == Output::Json) {
        printJson(feed, settings);
        return;
    }
    // Without a feed there is no heading either, and m_wroteOutput stays as it was.
    if (!feed)
        return;
    QByteArray output;
    switch (m_options.output) {
    case Output::Summary:
        output = feedSummary(feed, settings).toUtf8();
        break;
    case Output::Json:
    case Output::JsonLines:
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
        output.prepend("==> " + source.name.toUtf8() + " <==\n");
        // Tests for earlier output, not for index 0: when the first source has no feed, the second
        // one's heading starts the output without a blank line.
        if (m_wroteOutput)
            output.prepend('\n');
    }
    writeOut(output);
    m_wroteOutput = true;
}

void Report::printJson(const Rivora::FeedPtr &feed, const OutputSettings &settings)
{
    if (!feed)
        return;
    writeFeedJson(*m_json, feed, settings);
    // Inside the array the newline waits for finish(), which writes it after the closing bracket.
    if (!m_jsonArray)
        m_json->raw("\n", 1);
    m_json->flush();
}

OutputSettings Report::outputSettings(const Source &source, const FetchResult &result) const
{
    return resultOutputSettings(source.url, result, m_options.sanitize, m_options.plain, m_options.onlyNew);
}

void Report::showProgress()
{
    if (!m_progress)
        return;
    setProgress(complete() ? QString()
                           : QStringLiteral("%1/%2 done, %3 failed, %4")
                                 .arg(m_done)
                                 .arg(m_sources.size())
                                 .arg(m_failed)
                                 .arg(byteCount(m_bytes)));
}

// Call it after the last add(): it ends the JSON array, and both the table and the returned status
// look at all results.
int Report::finish()
{
    if (m_progress)
        setProgress(QString());
    if (m_jsonArray) {
        m_json->endArray();
        m_json->raw("\n", 1);
        m_json->flush();
    }
    // --summary gives the table even with --quiet or for a single source.
    if (m_options.summary || (m_sources.size() > 1 && errorIsTerminal() && !m_options.quiet)) {
        int shown = 0;
        int notModified = 0;
        int deferred = 0;
        int notDue = 0;
        QStringList moved;
        QMap<QString, int> failures;
        for (int i = 0; i < m_results.size(); ++i) {
            const FetchResult &result = m_results.at(i);
            if (!result.movedTo.isEmpty())
                moved.append(QStringLiteral("moved: %1 -> %2")
                                 .arg(m_sources.at(i).name, result.movedTo.toString(QUrl::FullyEncoded)));
            // Each result lands in exactly one of these counts, while a move is counted besides.
            // The map sorts the failures by outcome name for the indented rows below "failed".
            if (failed(result))
                ++failures[Rivora::fetchOutcomeName(result.outcome)];
            else if (result.outcome == Rivora::FetchOutcome::NotModified)
                ++notModified;
            else if (result.outcome == Rivora::FetchOutcome::Deferred)
                ++deferred;
            else if (result.outcome == Rivora::FetchOutcome::NotDue)
                ++notDue;
            else
                ++shown;
        }
        QVector<QPair<QString, QString>> rows{{QStringLiteral("sources"), QString::number(m_sources.size())},
            {QStringLiteral("shown"), QString::number(shown)},
            {QStringLiteral("not modified"), QString::number(notModified)},
            {QStringLiteral("deferred"), QString::number(deferred)},
            {QStringLiteral("not due"), QString::number(notDue)},
            {QStringLiteral("failed"), QString::number(m_failed)}};
        for (auto failure = failures.cbegin(); failure != failures.cend(); ++failure)
            rows.append({QStringLiteral("  ") + failure.key(), QString::number(failure.value())});
        rows.append({QStringLiteral("moved"), QString::number(moved.size())});
        rows.append({QStringLiteral("items"), QString::number(m_items)});
        rows.append({QStringLiteral("bytes"), QString::number(m_bytes)});
        rows.append({QStringLiteral("seconds"), QString::number(m_clock.elapsed() / 1000.0, 'f', 2)});
        QByteArray table;
        for (const auto &row : qAsConst(rows))
            table += (row.first.leftJustified(20) + row.second.rightJustified(12) + QLatin1Char('\n')).toUtf8();
        for (const QString &line : qAsConst(moved))
            table += (line + QLatin1Char('\n')).toUtf8();
        writeErrorText(table);
    }
    // The first failure in the order given decides, whichever finished first: if sources 0 and 1
    // both fail, the status is that of 0.
    for (const FetchResult &result : qAsConst(m_results)) {
        if (failed(result))
            return result.exitStatus();
    }
    return ExitSuccess;
}
