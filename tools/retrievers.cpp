/*
 * Reads a document from a file, standard input or the web into memory, up to a size limit, and
 * hands it over with one dataRetrieved signal. The failure code stays in the retriever, while the
 * reason and byte count go into a RetrievalReport owned by the caller, which must outlive the
 * retriever. A file is read in one go from a timer callback. A web transfer moves between get(),
 * onReadyRead() and onFinished(), and each way of failing goes through fail(). Its m_done flag is
 * set once and never reset, so an HttpRetriever serves a single retrieval.
 */
#include "retrievers.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstdio>

namespace {

QString sizeLimitReason(qint64 maxBytes)
{
    return QStringLiteral("larger than the limit of %1 bytes").arg(maxBytes);
}

} // namespace

FileRetriever::FileRetriever(qint64 maxBytes, RetrievalReport *report)
    : m_maxBytes(maxBytes)
    , m_report(report)
{
}

void FileRetriever::retrieve(const QUrl &url)
{
    // Reported from the event loop, as a transfer would be.
    QTimer::singleShot(0, this, [this, url] {
        if (m_aborted)
            return;
        // The size of standard input is not known beforehand, so the limit is checked while
        // reading. With a limit of 100000 and full chunks, 65536 bytes pass and the second chunk
        // makes 131072, which is TooLarge; exactly 100000 bytes would be accepted.
        QFile file;
        bool opened = false;
        if (url.isEmpty()) {
            opened = file.open(stdin, QIODevice::ReadOnly);
        } else {
            file.setFileName(url.toLocalFile());
            opened = file.open(QIODevice::ReadOnly);
        }
        if (!opened) {
            m_code = CannotRead;
            m_report->reason = file.errorString();
            report();
            return;
        }
        for (;;) {
            const QByteArray chunk = file.read(64 * 1024);
            // An empty chunk means either the end of the input or a read error; only file.error()
            // tells them apart.
            if (chunk.isEmpty()) {
                if (file.error() != QFileDevice::NoError) {
                    m_code = CannotRead;
                    m_report->reason = file.errorString();
                }
                break;
            }
            m_data += chunk;
            if (m_data.size() > m_maxBytes) {
                m_code = TooLarge;
                m_report->reason = sizeLimitReason(m_maxBytes);
                break;
            }
        }
        report();
    });
}

int FileRetriever::errorCode() const
{
    return m_code;
}

void FileRetriever::abort()
{
    m_aborted = true;
}

void FileRetriever::report()
{
    // The count is taken before the data is cleared, so a failed read still reports how much
    // arrived. Clearing keeps a partial document from being passed on.
    m_report->bytes = m_data.size();
    if (m_code != NoRetrieverError)
        m_data.clear();
    // The loader deletes this retriever during the emission.
    emit dataRetrieved(m_data, m_code == NoRetrieverError);
}

HttpRetriever::HttpRetriever(int timeoutMs, qint64 maxBytes, RetrievalReport *report)
    : m_timeoutMs(timeoutMs)
    , m_maxBytes(maxBytes)
    , m_report(report)
    , m_manager(new QNetworkAccessManager(this))
{
    // The timer starts in retrieve() and not in get(), so one deadline covers the whole chain of
    // redirects.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
        [this] { fail(TimedOut, QStringLiteral("timed out after %1 s").arg(m_timeoutMs / 1000.0)); });
}

HttpRetriever::~HttpRetriever()
{
    // Aborting reports the reply as finished; nobody must hear of it now.
    if (QNetworkReply *reply = m_reply) {
        // m_reply is cleared and the signals disconnected before abort(), because abort() emits
        // finished() at once and would otherwise enter onFinished() during destruction.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
    }
}

QByteArray HttpRetriever::userAgent()
{
    return QByteArrayLiteral("rivora/" RIVORA_TOOL_VERSION " (feed reader command-line tool)");
}

void HttpRetriever::retrieve(const QUrl &url)
{
    m_deadline.start(m_timeoutMs);
    get(url);
}

int HttpRetriever::errorCode() const
{
    return m_code;
}

// Ends like any other failure, with a dataRetrieved signal that reports no success. Once the
// transfer has ended, fail() ignores the call.
void HttpRetriever::abort()
{
    fail(AbortedByCaller, QStringLiteral("aborted"));
}

void HttpRetriever::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // Redirects are checked here: only to http or https, and only a few.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpRetriever::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpRetriever::onFinished);
}

namespace {

// 304 is not in the list, so such a reply is handled as an ordinary one and not followed.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

void HttpRetriever::onReadyRead()
{
    if (m_done || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirect(status) || status >= 400) {
        // Bodies of redirects and error pages are not wanted.
        m_reply->readAll();
        return;
    }
    // A declared length over the limit ends the transfer before the body is stored. The header may
    // be missing, so the bytes received are counted below as well.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBytes) {
        fail(TooLarge, sizeLimitReason(m_maxBytes));
        return;
    }
    m_data += m_reply->readAll();
    m_report->bytes = m_data.size();
    if (m_data.size() > m_maxBytes)
        fail(TooLarge, sizeLimitReason(m_maxBytes));
}

// The order of the checks matters: a redirect starts a new request, and an HTTP error status is
// tested before reply->error(), which is also set for it, so that a 404 is reported as 404 and not
// as NetworkFailure.
void HttpRetriever::onFinished()
{
    if (m_done || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (isRedirect(status)) {
        QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty())
            target = QUrl(QString::fromLatin1(reply->rawHeader("Location")));
        // Location may be relative: for a reply to /news/feed, ../atom leads to /atom. An empty
        // target would resolve to the same URL again, hence the check for it below.
        const QUrl next = reply->url().resolved(target);
        const QString scheme = next.scheme().toLower();
        if (target.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            fail(RedirectRefused, QStringLiteral("refused redirect to %1").arg(next.toString()));
            return;
        }
        // The counter is raised before the comparison, so five redirects are followed and the
        // sixth is refused.
        if (++m_redirects > maximumRedirects) {
            fail(RedirectRefused, QStringLiteral("more than %1 redirects").arg(maximumRedirects));
            return;
        }
        // The old reply is still emitting finished(), so it is deleted later and not here. get()
        // then puts the new reply in m_reply.
        m_reply = nullptr;
        reply->deleteLater();
        m_data.clear();
        get(next);
        return;
    }
    if (status >= 400) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // trimmed() removes the trailing space left when the server sends no reason phrase.
        fail(status, QStringLiteral("HTTP status %1 %2").arg(status).arg(phrase).trimmed());
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(NetworkFailure, reply->errorString());
        return;
    }
    // Bytes may remain that onReadyRead() has not taken, so the limit is tested once more.
    m_data += reply->readAll();
    m_report->bytes = m_data.size();
    if (m_data.size() > m_maxBytes) {
        fail(TooLarge, sizeLimitReason(m_maxBytes));
        return;
    }
    m_done = true;
    m_deadline.stop();
    m_reply = nullptr;
    reply->deleteLater();
    report(true);
}

// The first ending wins: m_done is set before anything else, so a later timeout or abort changes
// neither code nor reason. The reply is disconnected before abort(), whose finished() would
// otherwise come back into this object.
void HttpRetriever::fail(int code, const QString &reason)
{
    if (m_done)
        return;
    m_done = true;
    m_code = code;
    m_report->reason = reason;
    m_deadline.stop();
    m_data.clear();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    report(false);
}

void HttpRetriever::report(bool success)
{
    // From the event loop, with no reply code on the stack: the loader
    // deletes this retriever, its manager and replies during the emission.
    QTimer::singleShot(0, this, [this, success] { emit dataRetrieved(m_data, success); });
}
