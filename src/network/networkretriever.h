#ifndef RIVORA_NETWORK_NETWORKRETRIEVER_H
#define RIVORA_NETWORK_NETWORKRETRIEVER_H

#include "../dataretriever.h"
#include "rivoranetwork_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QScopedPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

namespace Rivora {

// What the server answered to one retrieval: the validators to send next
// time and the hints for when to ask again.
struct NetworkResponse {
    // NetworkRetriever::Error, or the HTTP status of a refused answer.
    int errorCode = 0;
    // Why the retrieval failed; empty when it succeeded.
    QString errorString;
    // HTTP status of the last answer; 0 when none came.
    int status = 0;
    // Where the last answer came from, after redirects.
    QUrl url;
    // Where the permanent redirects (301, 308) at the start of the chain
    // led; empty when the first redirect was not permanent, or none came.
    QUrl permanentUrl;
    QByteArray contentType;
    // The charset parameter of Content-Type; empty when there is none.
    QByteArray charset;
    // The validators of the answer, as sent; after a 304 that repeats
    // neither, the ones given to the retriever.
    QByteArray eTag;
    QByteArray lastModified;
    // The server answered 304: the caller's copy is current, no bytes came.
    bool notModified = false;
    // Cache-Control max-age in seconds; empty when not sent.
    std::optional<qint64> maxAge;
    // Expires; invalid when not sent or not a date.
    QDateTime expires;
    // Retry-After as sent (seconds or an HTTP date), and as an instant in
    // UTC (seconds counted from the answer); invalid when not sent or not
    // readable.
    QByteArray retryAfter;
    QDateTime retryAt;
    // Bytes of the body, after decompression.
    qint64 bytes = 0;
};

// url in the one spelling used to tell URLs apart (de-duplication, cache
// keys): scheme and host in lower case, percent-encoded unreserved
// characters decoded, no default port, no fragment, "/" for an empty path.
RIVORA_NETWORK_EXPORT QUrl normalizedUrl(const QUrl &url);

// A DataRetriever for http and https URLs, speaking HTTP/1.1 over a socket
// of its own in the retriever's thread, one connection per request: ending
// a retrieval (deadline, size limit, abort, a malformed answer) closes the
// connection at once, and no other thread is left reading. A host name is
// looked up on a thread nothing waits for, so a lookup that hangs past the
// deadline holds neither the retrieval nor the process's exit; each of its
// addresses is tried in turn.
// Redirects are followed to http and https only; the whole retrieval has a
// deadline, and the body (counted after decompression) a size limit that
// ends it at once, so memory stays near that limit. The status line, the
// headers and each chunk line are bounded too, and at most 8 interim (1xx)
// answers are skipped. Only 2xx answers succeed; any other status fails
// with that status as the error code. Give the ETag and Last-Modified of
// your last copy to ask conditionally: a 304 then fails with errorCode() 304
// and response().notModified set; a 304 to a request without either is a
// NetworkFailure. A body cut short (by its length, its chunks or its
// compressed stream), conflicting Content-Length headers and a malformed
// chunked body fail too. After a gzip member, another member is read; any
// other bytes after the compressed stream are ignored, however the body
// arrives.
//
// A Loader deletes its retriever before it announces the outcome: read the
// response from finished(), emitted just before the bytes are handed over.
// Used without a Loader, a retriever can retrieve again once it reported.
class RIVORA_NETWORK_EXPORT NetworkRetriever : public DataRetriever
{
    Q_OBJECT

public:
    enum Error {
        NoError = 0,
        ContentDecodingFailed = 1,
        SizeLimitExceeded = 2,
        TimedOut = 3,
        RedirectRefused = 4,
        NetworkFailure = 5,
        Aborted = 6
    };

    static constexpr int defaultTimeout = 30000;
    static constexpr qint64 defaultMaximumSize = 64 * 1024 * 1024;
    static constexpr int defaultMaximumRedirects = 5;

    // The proxy of manager, when it has one set, is used (manager must then
    // outlive the retriever); otherwise the application's proxy. Nothing
    // else of the manager is: transfers do not go through it.
    explicit NetworkRetriever(QNetworkAccessManager *manager = nullptr);
    ~NetworkRetriever() override;

    // Milliseconds for the whole retrieval, redirects included.
    void setTimeout(int milliseconds);
    int timeout() const;

    // Bytes of body, after decompression; larger ones fail with
    // SizeLimitExceeded.
    void setMaximumSize(qint64 bytes);
    qint64 maximumSize() const;

    void setMaximumRedirects(int redirects);
    int maximumRedirects() const;

    void setUserAgent(const QByteArray &userAgent);
    QByteArray userAgent() const;

    // The validators of the caller's last copy, sent as If-None-Match and
    // If-Modified-Since; empty ones are not sent. One acceptsValidator()
    // refuses is not taken (the setter returns false and clears it): its
    // bytes would go into the request's header as they are.
    bool setETag(const QByteArray &eTag);
    QByteArray eTag() const;
    bool setLastModified(const QByteArray &lastModified);
    QByteArray lastModified() const;

    static constexpr int maximumValidatorSize = 1024;
    // Whether validator can be sent: at most maximumValidatorSize bytes,
    // none of them a control character.
    static bool acceptsValidator(const QByteArray &validator);

    void retrieve(const QUrl &url) override;
    int errorCode() const override;
    // The response's errorString: why the retrieval failed, in words
    // ("HTTP 404 Not Found", "connection refused by example.org").
    QString errorString() const override;
    // The response, as a Rivora::NetworkResponse.
    QVariant details() const override;
    void abort() override;
    // The charset parameter of the answer's Content-Type.
    QByteArray charsetHint() const override;

    // The answer to the last retrieval, complete once finished() came.
    const NetworkResponse &response() const;

Q_SIGNALS:
    // Emitted once per retrieval, right before dataRetrieved().
    void finished(const Rivora::NetworkResponse &response);

private:
    Q_DISABLE_COPY(NetworkRetriever)

    class Private;
    QScopedPointer<Private> d;
};

} // namespace Rivora

Q_DECLARE_METATYPE(Rivora::NetworkResponse)

#endif
