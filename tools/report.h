#ifndef RIVORA_TOOL_REPORT_H
#define RIVORA_TOOL_REPORT_H

#include "feedoutput.h"
#include "sources.h"

#include <rivora/network/feedfetcher.h>

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QVector>

#include <memory>

struct Options;

using Rivora::FetchResult;

// Prints what became of the sources: each result as the output option says
// (JSON lines as they finish, anything else in the order given), a progress
// line on a terminal and a table of counts at the end.
class Report
{
public:
    Report(const Options &options, const QList<Source> &sources);

    void add(int index, const FetchResult &result);
    bool complete() const { return m_done == m_sources.size(); }

    // Prints the table; the exit status of the run.
    int finish();

private:
    void print(int index);
    void printJson(const Rivora::FeedPtr &feed, const OutputSettings &settings);
    OutputSettings outputSettings(const Source &source, const FetchResult &result) const;
    void showProgress();

    const Options &m_options;
    QList<Source> m_sources;
    QVector<FetchResult> m_results;
    QVector<bool> m_finished;
    int m_printed = 0;
    int m_done = 0;
    int m_failed = 0;
    int m_items = 0;
    qint64 m_bytes = 0;
    QElapsedTimer m_clock;
    // For --json and --jsonl.
    std::unique_ptr<JsonWriter> m_json;
    // --json over a list: one array of the feeds.
    bool m_jsonArray = false;
    bool m_progress = false;
    // Whether anything went to standard output yet.
    bool m_wroteOutput = false;
};

#endif
