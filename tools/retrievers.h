#ifndef RIVORA_TOOL_RETRIEVERS_H
#define RIVORA_TOOL_RETRIEVERS_H

#include <rivora/dataretriever.h>

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Error codes of the tool's retrievers; an HTTP error status is reported as
// itself (404, 500, ...).
enum RetrieverCode {
    NoRetrieverError = 0,
    CannotRead = 1,
    TooLarge = 2,
    TimedOut = 3,
    RedirectRefused = 4,
    NetworkFailure = 5,
    AbortedByCaller = 6
};

// Shared by a retriever and the tool: the reason of a failure, readable after
// the loader has deleted the retriever.
struct RetrievalReport {
    QString reason;
    qint64 bytes = 0;
};

// Reads one local file, or standard input when the URL is empty.
class FileRetriever : public Rivora::DataRetriever
{
    Q_OBJECT

public:
    FileRetriever(qint64 maxBytes, RetrievalReport *report);

    void retrieve(const QUrl &url) override;
    int errorCode() const override;
    void abort() override;

private:
    void report();

    qint64 m_maxBytes;
    RetrievalReport *m_report;
    QByteArray m_data;
    int m_code = NoRetrieverError;
    bool m_aborted = false;
};

// Fetches an http or https URL. Redirects are followed to http and https
// only, a few times at most; the whole transfer has a deadline and a size cap.
class HttpRetriever : public Rivora::DataRetriever
{
    Q_OBJECT

public:
    static constexpr int maximumRedirects = 5;

    HttpRetriever(int timeoutMs, qint64 maxBytes, RetrievalReport *report);
    ~HttpRetriever() override;

    void retrieve(const QUrl &url) override;
    int errorCode() const override;
    void abort() override;

    static QByteArray userAgent();

private:
    void get(const QUrl &url);
    void onReadyRead();
    void onFinished();
    void fail(int code, const QString &reason);
    void report(bool success);

    int m_timeoutMs;
    qint64 m_maxBytes;
    RetrievalReport *m_report;
    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QTimer m_deadline;
    QByteArray m_data;
    int m_redirects = 0;
    int m_code = NoRetrieverError;
    bool m_done = false;
};

#endif
