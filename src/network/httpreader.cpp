#include "httpreader_p.h"

#include <optional>

namespace Rivora {

namespace {

// One line of buffer from from, without its end (CRLF or a bare LF); false
// when no whole line is there yet. *next is where the line after starts.
bool takeLine(const QByteArray &buffer, int from, QByteArray *line, int *next)
{
    const int end = buffer.indexOf('\n', from);
    if (end < 0)
        return false;
    const int stop = end > from && buffer.at(end - 1) == '\r' ? end - 1 : end;
    *line = buffer.mid(from, stop - from);
    *next = end + 1;
    return true;
}

// Digits of base, at most 15 of them; nothing for anything else.
std::optional<qint64> number(const QByteArray &text, int base)
{
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                               : base;
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

} // namespace

HttpReader::HttpReader(const QString &host)
    : m_host(host)
{
}

void HttpReader::append(const QByteArray &bytes)
{
    // What was read is dropped before the buffer grows.
    if (m_from > 0) {
        m_buffer.remove(0, m_from);
        m_from = 0;
    }
    m_buffer += bytes;
}

HttpReader::Step HttpReader::fail(Failure failure, const QString &reason)
{
    m_stage = Broken;
    m_failure = failure;
    m_error = reason;
    m_buffer.clear();
    m_from = 0;
    return Failed;
}

HttpReader::Step HttpReader::malformed(const QString &what)
{
    return fail(Malformed, QStringLiteral("malformed HTTP answer from %1: %2").arg(m_host, what));
}

QByteArray HttpReader::header(const QByteArray &name) const
{
    QByteArray value;
    bool found = false;
    for (const auto &header : m_headers) {
        if (header.first != name)
            continue;
        if (found)
            value += ", ";
        value += header.second;
        found = true;
    }
    // Sent empty is not the same as not sent.
    return found && value.isNull() ? QByteArray("", 0) : value;
}

HttpReader::Step HttpReader::next(QByteArray *body)
{
    for (;;) {
        const int left = m_buffer.size() - m_from;
        switch (m_stage) {
        case Done:
            return Finished;
        case Broken:
            return Failed;
        case StatusLine:
        case Headers:
        case Trailers:
        case ChunkLine: {
            const int before = m_from;
            const Step step = readLine();
            if (step != NeedMore || m_from == before)
                return step;
            continue;
        }
        case ChunkEnd: {
            if (left == 0 || (left < 2 && m_buffer.at(m_from) == '\r'))
                return NeedMore;
            const char first = m_buffer.at(m_from);
            const int end = first == '\n' ? 1 : (first == '\r' && m_buffer.at(m_from + 1) == '\n' ? 2 : 0);
            if (end == 0)
                return fail(BadChunks, QStringLiteral("malformed chunked body: a chunk longer than its size"));
            m_from += end;
            m_stage = ChunkLine;
            continue;
        }
        case FixedBody:
        case BodyToClose:
        case ChunkData: {
            if (m_stage == FixedBody && m_remaining == 0) {
                m_stage = Done;
                return Finished;
            }
            if (left == 0)
                return NeedMore;
            const int take = m_stage == BodyToClose ? left : int(qMin<qint64>(m_remaining, left));
            *body = m_buffer.mid(m_from, take);
            m_from += take;
            if (m_stage != BodyToClose)
                m_remaining -= take;
            if (m_stage == ChunkData && m_remaining == 0)
                m_stage = ChunkEnd;
            return BodyRead;
        }
        }
    }
}

// The line stages: one line read, or NeedMore with nothing read.
HttpReader::Step HttpReader::readLine()
{
    QByteArray line;
    int next = 0;
    const int limit = m_stage == StatusLine ? maximumLine : m_stage == ChunkLine ? maximumChunkLine : maximumLine;
    const bool found = takeLine(m_buffer, m_from, &line, &next);
    const int length = found ? line.size() : m_buffer.size() - m_from;
    if (length > limit
        || (m_stage != StatusLine && m_stage != ChunkLine && m_headerBytes + length > maximumHeaderBlock)) {
        if (m_stage == StatusLine)
            return malformed(QStringLiteral("a status line longer than %1 bytes").arg(maximumLine));
        if (m_stage == ChunkLine)
            return fail(BadChunks,
                QStringLiteral("malformed chunked body: a chunk line longer than %1 bytes").arg(maximumChunkLine));
        return malformed(QStringLiteral("headers longer than %1 bytes").arg(maximumHeaderBlock));
    }
    if (!found)
        return NeedMore;
    m_from = next;

    if (m_stage == StatusLine) {
        // HTTP/1.x SP 3DIGIT [SP reason]
        if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(8) != ' ')
            return malformed(QStringLiteral("not an HTTP/1 status line"));
        const std::optional<qint64> code = number(line.mid(9, 3), 10);
        if (!code || *code < 100 || (line.size() > 12 && line.at(12) != ' '))
            return malformed(QStringLiteral("no status code"));
        m_status = int(*code);
        m_phrase = QString::fromLatin1(line.mid(13)).trimmed();
        m_headers.clear();
        m_headerBytes = 0;
        m_stage = Headers;
        return NeedMore;
    }
    if (m_stage == ChunkLine) {
        const int semicolon = line.indexOf(';');
        const std::optional<qint64> size = number(line.left(semicolon < 0 ? line.size() : semicolon).trimmed(), 16);
        if (!size)
            return fail(BadChunks,
                QStringLiteral("malformed chunked body: bad chunk size '%1'").arg(QString::fromLatin1(line.left(40))));
        m_remaining = *size;
        m_stage = *size == 0 ? Trailers : ChunkData;
        return NeedMore;
    }
    m_headerBytes += line.size() + 2;
    if (!line.isEmpty()) {
        if (m_stage == Trailers)
            return NeedMore; // read and dropped
        if ((line.startsWith(' ') || line.startsWith('\t')) && !m_headers.isEmpty()) {
            // An obsolete folded line continues the header before.
            m_headers.last().second += ' ' + line.trimmed();
            return NeedMore;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return malformed(QStringLiteral("a header line without a name"));
        m_headers.append(qMakePair(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()));
        return NeedMore;
    }
    if (m_stage == Trailers) {
        m_stage = Done;
        return Finished;
    }
    if (m_status < 200) {
        // 100 Continue and other interim answers precede the real one.
        if (m_status == 101)
            return malformed(QStringLiteral("a protocol switch"));
        if (++m_interimAnswers > maximumInterimAnswers)
            return malformed(QStringLiteral("more than %1 interim answers").arg(maximumInterimAnswers));
        m_stage = StatusLine;
        return NeedMore;
    }
    m_stage = BodyToClose; // until readBody() frames it
    return HeadersRead;
}

void HttpReader::readBody()
{
    if (m_stage != BodyToClose)
        return;
    if (m_status == 204) {
        m_stage = Done;
        return;
    }
    const QByteArray coding = header("transfer-encoding").trimmed().toLower();
    if (!coding.isNull()) {
        // Chunked comes last when it is used, and a length beside it is
        // ignored; any other coding runs to the end of the connection.
        if (coding == "chunked")
            m_stage = ChunkLine;
        else if (coding.endsWith("chunked"))
            fail(BadChunks, QStringLiteral("unsupported Transfer-Encoding %1").arg(QString::fromLatin1(coding)));
        return;
    }
    const QByteArray lengths = header("content-length");
    if (lengths.isNull())
        return;
    // Two lengths that differ leave the body's end unknown.
    std::optional<qint64> length;
    for (const QByteArray &text : lengths.split(',')) {
        const std::optional<qint64> value = number(text.trimmed(), 10);
        if (!value || (length && *value != *length)) {
            if (value)
                fail(Malformed, QStringLiteral("conflicting Content-Length headers"));
            else
                malformed(QStringLiteral("a bad Content-Length"));
            return;
        }
        length = value;
    }
    m_remaining = *length;
    m_stage = FixedBody;
}

HttpReader::Step HttpReader::closed()
{
    if (m_stage == BodyToClose || m_stage == Done || (m_stage == FixedBody && m_remaining == 0)) {
        m_stage = Done;
        return Finished;
    }
    if (m_stage == Broken)
        return Failed;
    return fail(CutShort, QStringLiteral("connection closed by %1 before the answer was complete").arg(m_host));
}

} // namespace Rivora
