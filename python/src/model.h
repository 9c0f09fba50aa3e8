#ifndef RIVORA_PYTHON_MODEL_H
#define RIVORA_PYTHON_MODEL_H

#include <rivora/documentsource.h>
#include <rivora/global.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

// How the texts of a feed are given.
struct ModelOptions {
    // HTML text fields through Rivora::sanitizeHtml, relative URLs resolved
    // against baseUrl when it is given.
    bool sanitize = false;
    QString baseUrl;
    // HTML text fields as plain text (after sanitising, when that is on).
    bool plain = false;
    // Adds what the feedparser-compatible layer needs beyond the neutral
    // model, under the key "_compat" of the feed and of each item.
    bool compat = false;
};

// One parse, done without touching Python: safe to run with the GIL released.
struct ParseOutcome {
    Rivora::ErrorCode error = Rivora::Success;
    // The feed as the tool's --json gives it, dates as QDateTime in UTC,
    // with "repairs" and "parse_error"; empty unless error is Success.
    QVariantMap feed;
    Rivora::DocumentSource::ParseError parseError;
};

ParseOutcome parseFeed(
    const QByteArray &bytes, const QString &url, bool recover, const QByteArray &charset, const ModelOptions &options);

// "Success", "MalformedXml" and so on.
QString outcomeName(Rivora::ErrorCode error);

#endif
