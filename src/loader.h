#ifndef RIVORA_LOADER_H
#define RIVORA_LOADER_H

#include "global.h"

#include <QObject>
#include <QScopedPointer>

class QUrl;
class QVariant;

namespace Rivora {

class DataRetriever;
class DocumentSource;
class PageDiscovery;

// Drives one fetch through a DataRetriever, parses the result and announces
// the outcome with one loadingComplete(), then deletes itself. Create a new
// loader per load and never delete it; read errorCode(), retrieverError()
// and discoveredFeedURL() from a slot connected directly to the signal.
// A loader lives in the thread of its event loop, the one it was made in.
class RIVORA_EXPORT Loader : public QObject
{
    Q_OBJECT

public:
    static Loader *create();

    // A loader whose loadingComplete() is already connected to slot of
    // receiver (a SLOT()-style signature).
    static Loader *create(QObject *receiver, const char *slot);

    ~Loader() override;

    // Starts loading url through retriever, which the loader then owns.
    // Ignored while a load runs: the second retriever is left to the caller.
    void loadFrom(const QUrl &url, DataRetriever *retriever);

    // Ends the load at once with Aborted, also when none was started.
    void abort();

    // Off by default: the fetched bytes are parsed with recovery on (see
    // DocumentSource::setRecovery()). Set before loadFrom().
    void setRecovery(bool recovery);
    bool recovery() const;

    ErrorCode errorCode() const;
    int retrieverError() const;

    // What went wrong, in words: the retriever's errorString() for a
    // RetrieverError, where and why the bytes did not parse for a
    // MalformedXml; empty otherwise.
    QString errorString() const;

    // The retriever's details() of the finished retrieval, read before the
    // retriever was deleted: for a NetworkRetriever its NetworkResponse
    // (retrieverDetails().value<Rivora::NetworkResponse>()); null before the
    // retrieval ends and after abort().
    QVariant retrieverDetails() const;

    // The source the fetched bytes were parsed from, with the retriever's
    // charset hint and its diagnostics; a default source until then.
    DocumentSource documentSource() const;

    // The first feed advertised by fetched bytes that were an HTML page and
    // not a feed; empty when none was found.
    QUrl discoveredFeedURL() const;

    // All that such a page advertises; null when the bytes were a feed or
    // not an HTML page.
    PageDiscovery discovery() const;

Q_SIGNALS:
    // Emitted exactly once per loader; feed is null unless error is Success.
    // Rivora::FeedPtr and Rivora::ErrorCode are registered meta-types, so a
    // queued connection from a loader in another thread works too.
    void loadingComplete(Rivora::Loader *loader, Rivora::FeedPtr feed, Rivora::ErrorCode error);

private Q_SLOTS:
    void slotRetrieverDone(const QByteArray &data, bool success);

private:
    Loader();
    Q_DISABLE_COPY(Loader)

    // Emits the outcome and deletes the loader.
    void complete(const FeedPtr &feed, ErrorCode outcome);

    class Private;
    QScopedPointer<Private> d;
};

} // namespace Rivora

#endif
