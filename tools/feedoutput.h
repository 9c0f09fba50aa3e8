#ifndef RIVORA_TOOL_FEEDOUTPUT_H
#define RIVORA_TOOL_FEEDOUTPUT_H

#include <rivora/global.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Whether the HTML text fields (titles, descriptions, content, copyright)
// pass through Rivora::sanitizeHtml, with relative URLs resolved against
// baseUrl; off until turned on. Holds for every output below.
void setHtmlSanitizing(bool on, const QString &baseUrl = QString());

// "rss2", "atom" or "rdf": the family of the feed's specific document.
QString formatName(const Rivora::FeedPtr &feed);

// The readable summary: format, title, link, description, then one line per
// item with its date, title and link.
QString feedSummary(const Rivora::FeedPtr &feed);

// The whole format-neutral model as a JSON object: what --json prints and
// the "feed" of each --jsonl line.
QJsonObject feedJsonObject(const Rivora::FeedPtr &feed);

// feedJsonObject(), indented.
QByteArray feedJson(const Rivora::FeedPtr &feed);

#endif
