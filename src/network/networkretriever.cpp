#include "networkretriever.h"

#include "../tools.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <zlib.h>

#include <cstring>

namespace Rivora {

namespace {

// Bytes read from the reply, and made by the inflater, at a time: Qt
// buffers no more than this ahead of us.
constexpr int chunkSize = 64 * 1024;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString sizeLimitReason(qint64 maximumSize)
{
    return QStringLiteral("larger than the limit of %1 bytes").arg(maximumSize);
}

// The value of parameter name in a header such as Content-Type or
// Cache-Control ("text/xml; charset=\"utf-8\"", "public, max-age=60").
QByteArray headerParameter(const QByteArray &header, const QByteArray &name, char separator)
{
    for (const QByteArray &part : header.split(separator)) {
        const int equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toLower() != name)
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

// Non-negative whole seconds; -1 for anything else.
std::optional<qint64> deltaSeconds(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return text.toLongLong();
}

// A failure of the transfer in words a person reads; Qt's own texts name
// its internals ("Error transferring ... - server replied: ...").
QString networkFailure(const QNetworkReply *reply, int timeout)
{
    const QString host = reply->url().host();
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused by %1").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed by %1 before the answer was complete").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found: %1").arg(host);
    case QNetworkReply::TimeoutError:
        return QStringLiteral("timed out after %1 s").arg(timeout / 1000.0);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("TLS failure with %1: %2").arg(host, reply->errorString());
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("the network is not available");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("malformed HTTP answer from %1").arg(host);
    default:
        return QStringLiteral("network failure: %1").arg(reply->errorString());
    }
}

QDateTime httpDate(const QByteArray &text)
{
    const uint seconds = parseRFCDate(QString::fromLatin1(text));
    return seconds ? QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC) : QDateTime();
}

// Inflates a gzip or deflate body piece by piece, so that a small body
// that would inflate to gigabytes is stopped at the limit.
class Inflater
{
public:
    enum Result { Ok, Broken, TooLarge };

    ~Inflater() { reset(); }

    void begin(bool gzip)
    {
        m_gzip = gzip;
        m_wanted = true;
    }

    // Back to a body that is not compressed.
    void reset()
    {
        if (m_started)
            inflateEnd(&m_stream);
        m_pending.clear();
        m_wanted = m_started = m_ended = false;
    }

    bool wanted() const { return m_wanted; }

    // Appends what input inflates to to out, which may not pass limit.
    Result feed(const QByteArray &input, QByteArray *out, qint64 limit)
    {
        if (m_ended)
            return Ok; // trailing bytes after the stream are ignored
        m_pending += input;
        if (!m_started) {
            // "deflate" means a zlib stream, but some servers send raw
            // deflate data; the zlib header tells them apart.
            if (!m_gzip && m_pending.size() < 2)
                return Ok;
            std::memset(&m_stream, 0, sizeof m_stream);
            const uchar first = uchar(m_pending.at(0));
            const bool zlibHeader =
                !m_gzip && (first & 0x0f) == 8 && ((uint(first) << 8) | uchar(m_pending.at(1))) % 31 == 0;
            const int windowBits = m_gzip ? 15 + 16 : (zlibHeader ? 15 : -15);
            if (inflateInit2(&m_stream, windowBits) != Z_OK)
                return Broken;
            m_started = true;
        }
        m_stream.next_in = reinterpret_cast<Bytef *>(m_pending.data());
        m_stream.avail_in = uInt(m_pending.size());
        Result result = Ok;
        while (m_stream.avail_in > 0) {
            const int before = out->size();
            out->resize(before + chunkSize);
            m_stream.next_out = reinterpret_cast<Bytef *>(out->data() + before);
            m_stream.avail_out = chunkSize;
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            out->resize(before + chunkSize - int(m_stream.avail_out));
            if (out->size() > limit) {
                result = TooLarge;
                break;
            }
            if (status == Z_STREAM_END) {
                // Concatenated gzip members make one body.
                if (m_gzip && m_stream.avail_in > 0 && inflateReset(&m_stream) == Z_OK)
                    continue;
                m_ended = true;
                break;
            }
            if (status == Z_BUF_ERROR && m_stream.avail_out > 0)
                break; // needs more input
            if (status != Z_OK) {
                result = Broken;
                break;
            }
        }
        m_pending.clear();
        return result;
    }

private:
    z_stream m_stream;
    QByteArray m_pending;
    bool m_gzip = false;
    bool m_wanted = false;
    bool m_started = false;
    bool m_ended = false;
};

} // namespace

class NetworkRetriever::Private
{
public:
    explicit Private(NetworkRetriever *retriever)
        : q(retriever)
    {
    }

    void get(const QUrl &url);
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void read();
    void fail(int code, const QString &reason);
    void report(bool success);
    void dropReply();

    NetworkRetriever *q;
    QNetworkAccessManager *manager = nullptr;
    int timeout = defaultTimeout;
    qint64 maximumSize = defaultMaximumSize;
    int maximumRedirects = defaultMaximumRedirects;
    QByteArray userAgent = QByteArrayLiteral("rivora/" RIVORA_NETWORK_VERSION);
    QByteArray eTag;
    QByteArray lastModified;

    QNetworkReply *reply = nullptr;
    QTimer deadline;
    Inflater inflater;
    NetworkResponse response;
    QByteArray data;
    qint64 wireBytes = 0;
    int redirects = 0;
    // Counts retrievals, so that a report still queued for an earlier one
    // is dropped.
    int generation = 0;
    bool headersSeen = false;
    bool done = false;
};

// finished() may be connected across threads: registered when the library
// is loaded, and by every retriever for programs that link it statically.
static void registerNetworkMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<NetworkResponse>("Rivora::NetworkResponse");
        return true;
    }();
    Q_UNUSED(registered);
}

NetworkRetriever::NetworkRetriever(QNetworkAccessManager *manager)
    : d(new Private(this))
{
    registerNetworkMetaTypes();
    d->manager = manager ? manager : new QNetworkAccessManager(this);
    // A child, so that it follows the retriever to another thread.
    d->deadline.setParent(this);
    d->deadline.setSingleShot(true);
    connect(&d->deadline, &QTimer::timeout, this,
        [this] { d->fail(TimedOut, QStringLiteral("timed out after %1 s").arg(d->timeout / 1000.0)); });
}

NetworkRetriever::~NetworkRetriever()
{
    // Aborting reports the reply as finished; nobody must hear of it now.
    d->dropReply();
}

void NetworkRetriever::setTimeout(int milliseconds)
{
    d->timeout = milliseconds;
}

int NetworkRetriever::timeout() const
{
    return d->timeout;
}

void NetworkRetriever::setMaximumSize(qint64 bytes)
{
    d->maximumSize = bytes;
}

qint64 NetworkRetriever::maximumSize() const
{
    return d->maximumSize;
}

void NetworkRetriever::setMaximumRedirects(int redirects)
{
    d->maximumRedirects = redirects;
}

int NetworkRetriever::maximumRedirects() const
{
    return d->maximumRedirects;
}

void NetworkRetriever::setUserAgent(const QByteArray &userAgent)
{
    d->userAgent = userAgent;
}

QByteArray NetworkRetriever::userAgent() const
{
    return d->userAgent;
}

void NetworkRetriever::setETag(const QByteArray &eTag)
{
    d->eTag = eTag;
}

QByteArray NetworkRetriever::eTag() const
{
    return d->eTag;
}

void NetworkRetriever::setLastModified(const QByteArray &lastModified)
{
    d->lastModified = lastModified;
}

QByteArray NetworkRetriever::lastModified() const
{
    return d->lastModified;
}

void NetworkRetriever::retrieve(const QUrl &url)
{
    // A retriever may be used again; a retrieval still running is dropped.
    d->dropReply();
    d->inflater.reset();
    d->response = NetworkResponse();
    d->data.clear();
    d->wireBytes = 0;
    d->redirects = 0;
    d->done = false;
    ++d->generation;
    d->deadline.start(d->timeout);
    d->get(url);
}

int NetworkRetriever::errorCode() const
{
    return d->response.errorCode;
}

void NetworkRetriever::abort()
{
    d->fail(Aborted, QStringLiteral("aborted"));
}

QByteArray NetworkRetriever::charsetHint() const
{
    return d->response.charset;
}

QString NetworkRetriever::errorString() const
{
    return d->response.errorString;
}

QVariant NetworkRetriever::details() const
{
    return QVariant::fromValue(d->response);
}

const NetworkResponse &NetworkRetriever::response() const
{
    return d->response;
}

QUrl normalizedUrl(const QUrl &url)
{
    // QUrl itself lowers the scheme and host and decodes percent-encoded
    // unreserved characters.
    QUrl normal = url.adjusted(QUrl::RemoveFragment);
    const QString scheme = normal.scheme();
    if ((scheme == QLatin1String("http") && normal.port() == 80)
        || (scheme == QLatin1String("https") && normal.port() == 443))
        normal.setPort(-1);
    if (!normal.host().isEmpty() && normal.path().isEmpty())
        normal.setPath(QStringLiteral("/"));
    return normal;
}

void NetworkRetriever::Private::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setRawHeader("Accept",
        "application/rss+xml, application/atom+xml, application/rdf+xml, application/xml;q=0.9, text/xml;q=0.9, "
        "application/feed+json, */*;q=0.8");
    // Asked for here, so that Qt leaves the body compressed and the
    // inflater can stop it at the limit.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    if (!eTag.isEmpty())
        request.setRawHeader("If-None-Match", eTag);
    if (!lastModified.isEmpty())
        request.setRawHeader("If-Modified-Since", lastModified);
    // Redirects are checked here: only to http or https, and only a few.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    headersSeen = false;
    reply = manager->get(request);
    reply->setReadBufferSize(chunkSize);
    connect(reply, &QNetworkReply::metaDataChanged, q, [this] { onHeaders(); });
    connect(reply, &QNetworkReply::readyRead, q, [this] { onReadyRead(); });
    connect(reply, &QNetworkReply::finished, q, [this] { onFinished(); });
}

void NetworkRetriever::Private::onHeaders()
{
    if (done || headersSeen || !reply)
        return;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return; // no answer yet (a connection failure finishes without one)
    headersSeen = true;
    const int status = statusAttribute.toInt();
    response.status = status;
    response.url = reply->url();

    if (isRedirect(status)) {
        QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty())
            target = QUrl(QString::fromLatin1(reply->rawHeader("Location")));
        const QUrl next = reply->url().resolved(target);
        const QString scheme = next.scheme().toLower();
        if (target.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            fail(RedirectRefused, QStringLiteral("refused redirect to %1").arg(next.toString()));
            return;
        }
        if (++redirects > maximumRedirects) {
            fail(RedirectRefused, QStringLiteral("more than %1 redirects").arg(maximumRedirects));
            return;
        }
        // The body of a redirect is not wanted.
        dropReply();
        get(next);
        return;
    }

    response.contentType = reply->rawHeader("Content-Type");
    response.charset = headerParameter(response.contentType, "charset", ';');
    response.eTag = reply->rawHeader("ETag");
    response.lastModified = reply->rawHeader("Last-Modified");
    response.maxAge = deltaSeconds(headerParameter(reply->rawHeader("Cache-Control"), "max-age", ','));
    if (reply->hasRawHeader("Expires"))
        response.expires = httpDate(reply->rawHeader("Expires"));
    response.retryAfter = reply->rawHeader("Retry-After").trimmed();
    if (!response.retryAfter.isEmpty()) {
        const std::optional<qint64> seconds = deltaSeconds(response.retryAfter);
        response.retryAt = seconds ? QDateTime::currentDateTimeUtc().addSecs(*seconds) : httpDate(response.retryAfter);
    }

    if (status == 304) {
        response.notModified = true;
        if (response.eTag.isEmpty())
            response.eTag = eTag;
        if (response.lastModified.isEmpty())
            response.lastModified = lastModified;
        fail(status, QStringLiteral("not modified"));
        return;
    }
    if (status < 200 || status > 299) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(status, QStringLiteral("HTTP %1 %2").arg(status).arg(phrase).trimmed());
        return;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maximumSize) {
        fail(SizeLimitExceeded, sizeLimitReason(maximumSize));
        return;
    }
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip")
        inflater.begin(true);
    else if (encoding == "deflate")
        inflater.begin(false);
    else if (!encoding.isEmpty() && encoding != "identity")
        fail(ContentDecodingFailed,
            QStringLiteral("unsupported Content-Encoding %1").arg(QString::fromLatin1(encoding)));
}

void NetworkRetriever::Private::onReadyRead()
{
    onHeaders();
    if (!done && reply && headersSeen)
        read();
}

void NetworkRetriever::Private::read()
{
    while (!done && reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(chunkSize);
        if (chunk.isEmpty())
            break;
        wireBytes += chunk.size();
        if (wireBytes > maximumSize) {
            fail(SizeLimitExceeded, sizeLimitReason(maximumSize));
            return;
        }
        if (!inflater.wanted()) {
            data += chunk;
            continue;
        }
        switch (inflater.feed(chunk, &data, maximumSize)) {
        case Inflater::Ok:
            break;
        case Inflater::TooLarge:
            fail(SizeLimitExceeded, sizeLimitReason(maximumSize));
            return;
        case Inflater::Broken:
            fail(ContentDecodingFailed, QStringLiteral("damaged compressed body"));
            return;
        }
    }
}

void NetworkRetriever::Private::onFinished()
{
    onHeaders();
    if (done || !reply)
        return;
    if (reply->error() != QNetworkReply::NoError || !headersSeen) {
        fail(NetworkFailure, networkFailure(reply, timeout));
        return;
    }
    read();
    if (done)
        return;
    done = true;
    deadline.stop();
    dropReply();
    response.bytes = data.size();
    report(true);
}

void NetworkRetriever::Private::fail(int code, const QString &reason)
{
    if (done)
        return;
    done = true;
    response.errorCode = code;
    response.errorString = reason;
    deadline.stop();
    data.clear();
    dropReply();
    report(false);
}

void NetworkRetriever::Private::dropReply()
{
    if (QNetworkReply *old = reply) {
        reply = nullptr;
        old->disconnect(q);
        old->abort();
        old->deleteLater();
    }
}

void NetworkRetriever::Private::report(bool success)
{
    // From the event loop, with no reply code on the stack: a Loader
    // deletes this retriever, its manager and replies during the emission.
    QTimer::singleShot(0, q, [this, success, generation = generation] {
        if (generation != this->generation)
            return;
        const QPointer<NetworkRetriever> alive(q);
        emit q->finished(response);
        if (alive)
            emit q->dataRetrieved(data, success);
    });
}

Q_CONSTRUCTOR_FUNCTION(registerNetworkMetaTypes)

} // namespace Rivora
