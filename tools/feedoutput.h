#ifndef RIVORA_TOOL_FEEDOUTPUT_H
#define RIVORA_TOOL_FEEDOUTPUT_H

#include <rivora/global.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <optional>

class QIODevice;

// How the texts and URLs of a feed are given, the same in every output.
struct OutputSettings {
    // Every text a page could show through Rivora::sanitizeHtml, and every
    // URL through the sanitiser's scheme check: a refused URL becomes null.
    bool sanitize = false;
    // The HTML-ready texts (titles, descriptions, content, copyright,
    // summaries) as plain text; the texts given as written stay as written.
    bool plain = false;
    // Where the feed came from, after redirects: relative URLs in it resolve
    // against this. Empty for files and standard input.
    QString baseUrl;
    // In JSON, each item's "state" ("new", "updated"), in the feed's order;
    // items have none when it is empty.
    QStringList itemStates;
};

// JSON written as it is produced, byte for byte as QJsonDocument writes the
// same values (numbers, escapes, indentation), through a buffer that goes to
// the sink whenever it fills and at flush(). Members are written in the
// order given.
class JsonWriter
{
public:
    enum Style { Indented, Compact };

    JsonWriter(QIODevice *sink, Style style);
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    // The name of the next member: ASCII that needs no escape.
    template<int N>
    void key(const char (&name)[N])
    {
        writeKey(name, N - 1);
    }

    void null();
    void value(bool flag);
    void value(int number) { value(qint64(number)); }
    void value(uint number) { value(qint64(number)); }
    void value(qint64 number);
    void value(double number);
    // A null string is a JSON null.
    void value(const QString &text);
    // A string of ASCII that needs no escape.
    void asciiValue(const char *text, int size);
    template<class T>
    void value(const std::optional<T> &optional)
    {
        if (optional)
            value(*optional);
        else
            null();
    }

    // Bytes as they are, outside the JSON structure: a line break between
    // documents.
    void raw(const char *bytes, int size);

    void flush();

private:
    void writeKey(const char *name, int size);
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    void indent();
    void append(const char *bytes, int size);
    // Room for at least size more bytes; the place to write them.
    char *room(int size);
    static char *escape(const ushort *&src, const ushort *stop, const ushort *end, char *out);

    QIODevice *m_sink;
    bool m_indented;
    QByteArray m_buffer;
    int m_used = 0;
    // Per open array or object: whether it has a value yet.
    QVarLengthArray<bool, 16> m_levels;
    bool m_afterKey = false;
};

// "rss2", "atom", "rdf" or "jsonfeed": the family of the feed's specific
// document.
QString formatName(const Rivora::FeedPtr &feed);

// The readable summary: format, title, link, description, then one line per
// item with its date, title and link; texts as plain text.
QString feedSummary(const Rivora::FeedPtr &feed, const OutputSettings &settings);

// The whole format-neutral model as one JSON object, keys in alphabetical
// order: what --json prints and the "feed" of each --jsonl line.
void writeFeedJson(JsonWriter &out, const Rivora::FeedPtr &feed, const OutputSettings &settings);

#endif
