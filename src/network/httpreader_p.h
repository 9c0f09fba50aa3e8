#ifndef RIVORA_NETWORK_HTTPREADER_P_H
#define RIVORA_NETWORK_HTTPREADER_P_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Rivora {

// Reads one HTTP/1.1 answer from the bytes of a connection, however they are
// cut into pieces: interim (1xx) answers, the status line, the headers and
// the body framed by its chunks, its Content-Length or the connection's end.
// Everything before the body is bounded, so an endless answer fails early.
class HttpReader
{
public:
    enum Step { NeedMore, HeadersRead, BodyRead, Finished, Failed };
    // Which NetworkRetriever::Error a failure is.
    enum Failure { Malformed, BadChunks, CutShort };

    static constexpr int maximumLine = 8 * 1024;
    static constexpr int maximumHeaderBlock = 64 * 1024;
    static constexpr int maximumChunkLine = 1024;
    static constexpr int maximumInterimAnswers = 8;

    // host names the server in messages.
    explicit HttpReader(const QString &host);

    void append(const QByteArray &bytes);

    // Reads on: HeadersRead once the final answer's headers are in (then call
    // readBody() to go on, or stop), BodyRead with the next bytes of the body
    // in *body, Finished after the body, NeedMore when more bytes must come.
    Step next(QByteArray *body);

    // The body follows the headers; nothing is framed for a 204.
    void readBody();
    // The connection ended: Finished for a body that runs to the end,
    // Failed for anything cut short.
    Step closed();

    int status() const { return m_status; }
    QString phrase() const { return m_phrase; }
    // The value of header name (lower case); repeated headers read as one,
    // joined with commas. Null when the header was not sent.
    QByteArray header(const QByteArray &name) const;
    // The body's declared length; -1 when it has none.
    qint64 length() const { return m_stage == FixedBody ? m_remaining : -1; }

    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }

private:
    enum Stage { StatusLine, Headers, FixedBody, BodyToClose, ChunkLine, ChunkData, ChunkEnd, Trailers, Done, Broken };

    Step fail(Failure failure, const QString &reason);
    Step malformed(const QString &what);
    Step readLine();

    QString m_host;
    QByteArray m_buffer;
    int m_from = 0;
    Stage m_stage = StatusLine;
    int m_status = 0;
    QString m_phrase;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_headerBytes = 0;
    int m_interimAnswers = 0;
    qint64 m_remaining = 0;
    Failure m_failure = Malformed;
    QString m_error;
};

} // namespace Rivora

#endif
