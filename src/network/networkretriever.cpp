#include "networkretriever.h"

#include "../tools.h"
#include "httpreader_p.h"

#include <QNetworkAccessManager>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkProxy>
#include <QPointer>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTimer>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <netdb.h>

namespace Rivora {

namespace {

// Bytes read from the socket, and made by the inflater, at a time: Qt
// buffers no more than this ahead of us.
constexpr int chunkSize = 64 * 1024;

// The other 3xx codes fall through to the status checks in onHeaders(): 304 means not modified,
// and 300, for one, fails.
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
        // Only the header's side is lowered, so callers must pass name in lower case:
        // "Charset=UTF-8" matches "charset", and the value keeps its case.
        if (equals < 0 || part.left(equals).trimmed().toLower() != name)
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        // The size test keeps a lone quote from counting as a pair. A quoted "utf-8" has 7
        // characters, of which mid(1, 5) keeps the inner 5.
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

QDateTime httpDate(const QByteArray &text)
{
    // The form senders must use, read in full so that a year past 2106 does
    // not wrap as the library's 32-bit dates would.
    const QString date = QString::fromLatin1(text).trimmed();
    QDateTime fixed = QLocale::c().toDateTime(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    if (fixed.isValid()) {
        fixed.setTimeSpec(Qt::UTC);
        return fixed;
    }
    // The obsolete forms, refused where the year read is not the one given.
    const uint seconds = parseRFCDate(date);
    if (!seconds)
        return QDateTime();
    const QDateTime read = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
    static const QRegularExpression fourDigits(QStringLiteral("\\b(\\d{4})\\b"));
    const QRegularExpressionMatch year = fourDigits.match(date);
    return !year.hasMatch() || year.captured(1).toInt() == read.date().year() ? read : QDateTime();
}

// The port of url, or the scheme's.
int portOf(const QUrl &url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// value without line breaks, which would end the header it is sent in.
QByteArray headerValue(QByteArray value)
{
    return value.replace('\r', ' ').replace('\n', ' ');
}

// The addresses of name (in ACE form), in the resolver's order; none when
// it has none. Blocks for as long as the resolver takes.
QList<QHostAddress> resolve(const QByteArray &name)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo *result = nullptr;
    QList<QHostAddress> found;
    if (getaddrinfo(name.constData(), nullptr, &hints, &result) != 0)
        return found;
    for (const addrinfo *entry = result; entry; entry = entry->ai_next) {
        const QHostAddress address(entry->ai_addr);
        if (!address.isNull() && !found.contains(address))
            found.append(address);
    }
    freeaddrinfo(result);
    return found;
}

// Inflates a gzip or deflate body piece by piece, so that a small body
// that would inflate to gigabytes is stopped at the limit.
class Inflater
{
public:
    // Ok can also mean that more input is needed. read() turns Broken and TooLarge into a failure
    // of the retrieval.
    enum Result { Ok, Broken, TooLarge };

    ~Inflater() { reset(); }

    // Expects a new or reset inflater, because it leaves the stream and the other flags alone.
    // retrieve() does the reset, and redirects return from onHeaders() before they get here.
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
        m_wanted = m_started = m_ended = m_between = false;
    }

    bool wanted() const { return m_wanted; }

    // The stream came to its end, or no byte of it came at all (an empty
    // body); otherwise the body was cut short.
    bool complete() const { return m_ended || m_between || (!m_started && m_pending.isEmpty()); }

    // Appends what input inflates to to out, which may not pass limit.
    Result feed(const QByteArray &input, QByteArray *out, qint64 limit)
    {
        if (m_ended)
            return Ok;
        m_pending += input;
        if (m_between) {
            // A member ended; what comes next is another or is ignored.
            if (m_pending.size() < 2)
                return Ok;
            m_between = false;
            if (!startsMember(reinterpret_cast<const uchar *>(m_pending.constData()), m_pending.size())) {
                m_ended = true;
                m_pending.clear();
                return Ok;
            }
            if (inflateReset(&m_stream) != Z_OK)
                return Broken;
        }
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
                // Concatenated gzip members make one body; any other bytes
                // after the stream are ignored, as browsers do. What follows
                // is only judged once its first two bytes are here, so the
                // verdict is the same however the body was cut into pieces.
                const int left = int(m_stream.avail_in);
                if (!m_gzip || left == 0 || !startsMember(m_stream.next_in, left)) {
                    m_between = m_gzip && left < 2 && (left == 0 || m_stream.next_in[0] == 0x1f);
                    m_ended = !m_between;
                    if (m_between)
                        m_pending = QByteArray(reinterpret_cast<const char *>(m_stream.next_in), left);
                    break;
                }
                if (inflateReset(&m_stream) != Z_OK) {
                    result = Broken;
                    break;
                }
                continue;
            }
            if (status == Z_BUF_ERROR && m_stream.avail_out > 0)
                break; // needs more input
            if (status != Z_OK) {
                result = Broken;
                break;
            }
        }
        if (!m_between)
            m_pending.clear();
        return result;
    }

private:
    static bool startsMember(const uchar *bytes, int size) { return size >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b; }

    z_stream m_stream;
    QByteArray m_pending;
    bool m_gzip = false;
    bool m_wanted = false;
    bool m_started = false;
    bool m_ended = false;
    // A gzip member ended and fewer than two bytes followed so far.
    bool m_between = false;
};

} // namespace

// A name lookup runs on a thread that nothing waits for: the resolver cannot
// be interrupted, and a lookup that hangs past the deadline must not hold
// the process at its exit, as a pool of lookup threads would.
struct Lookup {
    // Null once the retrieval no longer wants the answer; read and written
    // under lookupMutex.
    NetworkRetriever *receiver = nullptr;
};

// Also taken by the answer when it arrives, so that the hand-over through
// Qt's event queue is ordered by a lock every tool sees.
std::mutex lookupMutex;

class NetworkRetriever::Private
{
public:
    explicit Private(NetworkRetriever *retriever)
        : q(retriever)
    {
    }

    void get(const QUrl &url);
    void connectTo(const QString &hostOrAddress, const QNetworkProxy &proxy);
    void onResolved(const std::shared_ptr<struct Lookup> &token, const QList<QHostAddress> &found);
    void cancelLookup();
    void onReadable();
    void onClosed();
    void onSocketError(QAbstractSocket::SocketError error);
    void onHeaders();
    void deliver(const QByteArray &bytes);
    void complete();
    void fail(int code, const QString &reason);
    void report(bool success);
    void dropSocket();

    NetworkRetriever *q;
    QNetworkAccessManager *manager = nullptr;
    int timeout = defaultTimeout;
    qint64 maximumSize = defaultMaximumSize;
    int maximumRedirects = defaultMaximumRedirects;
    QByteArray userAgent = QByteArrayLiteral("rivora/" RIVORA_NETWORK_VERSION);
    QByteArray eTag;
    QByteArray lastModified;

    // One connection per request, in this thread: ending a transfer closes
    // it at once, and no other thread is left reading.
    QAbstractSocket *socket = nullptr;
    QUrl current;
    bool tls = false;
    QByteArray request;
    std::unique_ptr<HttpReader> reader;
    // The name lookup running, and the addresses not tried yet.
    std::shared_ptr<Lookup> lookup;
    QList<QHostAddress> addresses;

    QTimer deadline;
    Inflater inflater;
    NetworkResponse response;
    QByteArray data;
    qint64 wireBytes = 0;
    int redirects = 0;
    // Counts retrievals, so that a report still queued for an earlier one
    // is dropped.
    int generation = 0;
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
    d->manager = manager;
    // A child, so that it follows the retriever to another thread.
    d->deadline.setParent(this);
    d->deadline.setSingleShot(true);
    // Not early: a coarse timer may fire 5% before "timed out after N s".
    d->deadline.setTimerType(Qt::PreciseTimer);
    connect(&d->deadline, &QTimer::timeout, this,
        [this] { d->fail(TimedOut, QStringLiteral("timed out after %1 s").arg(d->timeout / 1000.0)); });
}

NetworkRetriever::~NetworkRetriever()
{
    // Nobody must hear of a transfer ended now.
    d->cancelLookup();
    d->dropSocket();
}

// Read when retrieve() starts the timer, so a change does not move a deadline that is already
// running.
void NetworkRetriever::setTimeout(int milliseconds)
{
    d->timeout = milliseconds;
}

int NetworkRetriever::timeout() const
{
    return d->timeout;
}

// Read again for each chunk, so a change also applies to the rest of a running retrieval.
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

bool NetworkRetriever::acceptsValidator(const QByteArray &validator)
{
    if (validator.size() > maximumValidatorSize)
        return false;
    for (char c : validator) {
        if (uchar(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool NetworkRetriever::setETag(const QByteArray &eTag)
{
    const bool accepted = acceptsValidator(eTag);
    d->eTag = accepted ? eTag : QByteArray();
    return accepted;
}

QByteArray NetworkRetriever::eTag() const
{
    return d->eTag;
}

bool NetworkRetriever::setLastModified(const QByteArray &lastModified)
{
    const bool accepted = acceptsValidator(lastModified);
    d->lastModified = accepted ? lastModified : QByteArray();
    return accepted;
}

QByteArray NetworkRetriever::lastModified() const
{
    return d->lastModified;
}

void NetworkRetriever::retrieve(const QUrl &url)
{
    // A retriever may be used again; a retrieval still running is dropped.
    d->cancelLookup();
    d->dropSocket();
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

// Takes the way of any other failure, so the signals still come, from the event loop. Once the
// outcome is settled, fail() ignores the call.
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

// Refers to the retriever's own record, which the next retrieve() overwrites and the destructor
// frees; copy it to keep it longer.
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
    current = url;
    reader.reset(new HttpReader(url.host()));
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        fail(NetworkFailure, QStringLiteral("not an http or https URL: %1").arg(url.toString()));
        return;
    }
    tls = scheme == QLatin1String("https");
    if (tls && !QSslSocket::supportsSsl()) {
        fail(NetworkFailure, QStringLiteral("TLS failure with %1: no TLS library available").arg(url.host()));
        return;
    }
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray hostHeader = url.host(QUrl::FullyEncoded).toLatin1();
    if (hostHeader.contains(':'))
        hostHeader = '[' + hostHeader + ']';
    if (url.port() != -1 && url.port() != (tls ? 443 : 80))
        hostHeader += ':' + QByteArray::number(url.port());
    request = "GET " + target + " HTTP/1.1\r\nHost: " + hostHeader + "\r\nUser-Agent: " + headerValue(userAgent)
        + "\r\nAccept: application/rss+xml, application/atom+xml, application/rdf+xml, application/xml;q=0.9, "
          "text/xml;q=0.9, application/feed+json, */*;q=0.8\r\n"
          // Decompressed here, so that the inflater can stop a body at the limit.
          "Accept-Encoding: gzip, deflate\r\nConnection: close\r\n";
    if (!eTag.isEmpty())
        request += "If-None-Match: " + headerValue(eTag) + "\r\n";
    if (!lastModified.isEmpty())
        request += "If-Modified-Since: " + headerValue(lastModified) + "\r\n";
    request += "\r\n";

    addresses.clear();
    const QString host = url.host();
    QNetworkProxy proxy = manager ? manager->proxy() : QNetworkProxy(QNetworkProxy::DefaultProxy);
    if (proxy.type() == QNetworkProxy::DefaultProxy) {
        const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(
            QNetworkProxyQuery(host, portOf(url), QString(), QNetworkProxyQuery::TcpSocket));
        proxy = proxies.value(0, QNetworkProxy(QNetworkProxy::NoProxy));
    }
    const bool direct = proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy;
    if (!direct || !QHostAddress(host).isNull()) {
        // A proxy looks the name up itself; an address needs no lookup.
        connectTo(host, direct ? QNetworkProxy(QNetworkProxy::NoProxy) : proxy);
        return;
    }
    lookup = std::make_shared<Lookup>();
    lookup->receiver = q;
    std::thread([lookup = lookup, name = QUrl::toAce(host)] {
        const QList<QHostAddress> found = resolve(name);
        const std::lock_guard<std::mutex> locker(lookupMutex);
        if (NetworkRetriever *receiver = lookup->receiver) {
            QMetaObject::invokeMethod(
                receiver,
                [receiver, lookup, found] {
                    std::unique_lock<std::mutex> handedOver(lookupMutex);
                    handedOver.unlock();
                    receiver->d->onResolved(lookup, found);
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

void NetworkRetriever::Private::onResolved(const std::shared_ptr<Lookup> &token, const QList<QHostAddress> &found)
{
    if (done || token != lookup)
        return;
    lookup.reset();
    if (found.isEmpty()) {
        fail(NetworkFailure, QStringLiteral("host not found: %1").arg(current.host()));
        return;
    }
    addresses = found;
    connectTo(addresses.takeFirst().toString(), QNetworkProxy(QNetworkProxy::NoProxy));
}

void NetworkRetriever::Private::cancelLookup()
{
    if (lookup) {
        const std::lock_guard<std::mutex> locker(lookupMutex);
        lookup->receiver = nullptr;
    }
    lookup.reset();
    addresses.clear();
}

void NetworkRetriever::Private::connectTo(const QString &hostOrAddress, const QNetworkProxy &proxy)
{
    socket = tls ? new QSslSocket(q) : new QTcpSocket(q);
    // Qt reads no more than this ahead of us.
    socket->setReadBufferSize(chunkSize);
    socket->setProxy(proxy);
    connect(socket, &QAbstractSocket::readyRead, q, [this] { onReadable(); });
    connect(socket, &QAbstractSocket::disconnected, q, [this] { onClosed(); });
    connect(socket, &QAbstractSocket::errorOccurred, q,
        [this](QAbstractSocket::SocketError error) { onSocketError(error); });
    const quint16 port = quint16(portOf(current));
    if (tls) {
        auto *secure = static_cast<QSslSocket *>(socket);
        connect(secure, &QSslSocket::encrypted, q, [this] { socket->write(request); });
        // The certificate is checked against the name, whatever the address.
        secure->connectToHostEncrypted(hostOrAddress, port, current.host());
    } else {
        connect(socket, &QAbstractSocket::connected, q, [this] { socket->write(request); });
        socket->connectToHost(hostOrAddress, port);
    }
}

void NetworkRetriever::Private::onReadable()
{
    if (done || !socket)
        return;
    reader->append(socket->readAll());
    // A redirect replaces the socket and its reader.
    const HttpReader *const reading = reader.get();
    QByteArray body;
    while (!done && reader.get() == reading) {
        switch (reader->next(&body)) {
        case HttpReader::NeedMore:
            return;
        case HttpReader::HeadersRead:
            onHeaders();
            if (!done && reader.get() == reading)
                reader->readBody();
            if (!done && reader.get() == reading && reader->length() > maximumSize)
                fail(SizeLimitExceeded, sizeLimitReason(maximumSize));
            break;
        case HttpReader::BodyRead:
            deliver(body);
            break;
        case HttpReader::Finished:
            complete();
            break;
        case HttpReader::Failed:
            fail(reader->failure() == HttpReader::BadChunks ? ContentDecodingFailed : NetworkFailure,
                reader->errorString());
            break;
        }
    }
}

void NetworkRetriever::Private::onClosed()
{
    if (done || !socket)
        return;
    onReadable();
    if (done)
        return;
    if (reader->closed() == HttpReader::Finished)
        complete();
    else
        fail(
            reader->failure() == HttpReader::BadChunks ? ContentDecodingFailed : NetworkFailure, reader->errorString());
}

void NetworkRetriever::Private::onSocketError(QAbstractSocket::SocketError error)
{
    if (done || !socket)
        return;
    const QString host = current.host();
    if (!addresses.isEmpty()
        && (error == QAbstractSocket::ConnectionRefusedError || error == QAbstractSocket::NetworkError)) {
        // The name has other addresses to try.
        dropSocket();
        connectTo(addresses.takeFirst().toString(), QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        onClosed();
        return;
    case QAbstractSocket::ConnectionRefusedError:
        fail(NetworkFailure, QStringLiteral("connection refused by %1").arg(host));
        return;
    case QAbstractSocket::HostNotFoundError:
        fail(NetworkFailure, QStringLiteral("host not found: %1").arg(host));
        return;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        fail(NetworkFailure, QStringLiteral("TLS failure with %1: %2").arg(host, socket->errorString()));
        return;
    case QAbstractSocket::NetworkError:
        fail(NetworkFailure, QStringLiteral("the network is not available: %1").arg(socket->errorString()));
        return;
    default:
        fail(NetworkFailure, QStringLiteral("network failure with %1: %2").arg(host, socket->errorString()));
        return;
    }
}

void NetworkRetriever::Private::onHeaders()
{
    const int status = reader->status();
    response.status = status;
    response.url = current;

    if (isRedirect(status)) {
        const QByteArray location = reader->header("location");
        const QUrl next = current.resolved(QUrl(QString::fromUtf8(location)));
        const QString scheme = next.scheme().toLower();
        if (location.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            fail(RedirectRefused, QStringLiteral("refused redirect to %1").arg(next.toString()));
            return;
        }
        if (++redirects > maximumRedirects) {
            fail(RedirectRefused, QStringLiteral("more than %1 redirects").arg(maximumRedirects));
            return;
        }
        // Followed while every redirect so far was permanent.
        const bool chain = redirects == 1 || (!response.permanentUrl.isEmpty() && response.permanentUrl == current);
        if (chain && (status == 301 || status == 308))
            response.permanentUrl = next;
        // The body of a redirect is not wanted.
        dropSocket();
        get(next);
        return;
    }

    response.contentType = reader->header("content-type");
    response.charset = headerParameter(response.contentType, "charset", ';');
    response.eTag = reader->header("etag");
    response.lastModified = reader->header("last-modified");
    response.maxAge = deltaSeconds(headerParameter(reader->header("cache-control"), "max-age", ','));
    const QByteArray expires = reader->header("expires");
    if (!expires.isNull())
        response.expires = httpDate(expires);
    response.retryAfter = reader->header("retry-after").trimmed();
    if (!response.retryAfter.isEmpty()) {
        const std::optional<qint64> seconds = deltaSeconds(response.retryAfter);
        response.retryAt = seconds ? QDateTime::currentDateTimeUtc().addSecs(*seconds) : httpDate(response.retryAfter);
    }

    if (status == 304 && eTag.isEmpty() && lastModified.isEmpty()) {
        // Nothing was asked conditionally: there is no copy this answer
        // could stand for.
        fail(NetworkFailure, QStringLiteral("HTTP 304 Not Modified to a request that was not conditional"));
        return;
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
        fail(status, QStringLiteral("HTTP %1 %2").arg(status).arg(reader->phrase()).trimmed());
        return;
    }
    const QByteArray encoding = reader->header("content-encoding").trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip")
        inflater.begin(true);
    else if (encoding == "deflate")
        inflater.begin(false);
    else if (!encoding.isEmpty() && encoding != "identity")
        fail(ContentDecodingFailed,
            QStringLiteral("unsupported Content-Encoding %1").arg(QString::fromLatin1(encoding)));
}

void NetworkRetriever::Private::deliver(const QByteArray &bytes)
{
    wireBytes += bytes.size();
    if (wireBytes > maximumSize) {
        fail(SizeLimitExceeded, sizeLimitReason(maximumSize));
        return;
    }
    if (!inflater.wanted()) {
        data += bytes;
        return;
    }
    switch (inflater.feed(bytes, &data, maximumSize)) {
    case Inflater::Ok:
        break;
    case Inflater::TooLarge:
        fail(SizeLimitExceeded, sizeLimitReason(maximumSize));
        break;
    case Inflater::Broken:
        fail(ContentDecodingFailed, QStringLiteral("damaged compressed body"));
        break;
    }
}

void NetworkRetriever::Private::complete()
{
    if (done)
        return;
    if (inflater.wanted() && !inflater.complete()) {
        fail(ContentDecodingFailed, QStringLiteral("compressed body cut short"));
        return;
    }
    done = true;
    deadline.stop();
    dropSocket();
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
    cancelLookup();
    dropSocket();
    report(false);
}

void NetworkRetriever::Private::dropSocket()
{
    if (QAbstractSocket *old = socket) {
        socket = nullptr;
        old->disconnect(q);
        // Closed now: nothing reads what the server still sends.
        old->abort();
        old->deleteLater();
    }
}

void NetworkRetriever::Private::report(bool success)
{
    // From the event loop, with no socket code on the stack: a Loader
    // deletes this retriever, its manager and replies during the emission.
    QTimer::singleShot(0, q, [this, success, generation = generation] {
        // If abort() queues a report for generation 1 and retrieve() follows at once, the count is
        // 2 when the report runs, and it emits nothing.
        if (generation != this->generation)
            return;
        // A slot on finished() may delete the retriever, and d and data with it; the guard is then
        // null and data is not touched. Nothing follows the second emission, as its slots may
        // delete the retriever too.
        const QPointer<NetworkRetriever> alive(q);
        emit q->finished(response);
        if (alive)
            emit q->dataRetrieved(data, success);
    });
}

Q_CONSTRUCTOR_FUNCTION(registerNetworkMetaTypes)

} // namespace Rivora
