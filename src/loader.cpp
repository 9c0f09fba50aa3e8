#include "loader.h"
#include "loader_p.h"

#include "dataretriever.h"
#include "documentsource.h"
#include "global_p.h"
#include "pagediscovery.h"
#include "parsercollection.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>

namespace Rivora {

Q_LOGGING_CATEGORY(lcRivora, "xw.rivora", QtInfoMsg)

class Loader::Private
{
public:
    // Takes the retriever off the loader and deletes it, cut off first: a
    // retriever may report from abort() or from its destructor (aborting a
    // transfer often finishes it at once), and that report must not reach
    // the loader.
    void releaseRetriever(Loader *loader, bool abortTransfer)
    {
        DataRetriever *released = retriever;
        if (!released)
            return;
        retriever = nullptr;
        QObject::disconnect(released, nullptr, loader, nullptr);
        if (abortTransfer)
            released->abort();
        delete released;
    }

    DataRetriever *retriever = nullptr;
    // What the retriever said, kept past its deletion for the receivers.
    QString retrieverErrorString;
    QVariant retrieverDetails;
    ErrorCode lastError = Success;
    int retrieverError = 0;
    QUrl discoveredFeedURL;
    QUrl url;
    PageDiscovery discovery;
    bool recovery = false;
    DocumentSource source;
    // Set once loadingComplete() is under way: a receiver that calls
    // loadFrom() or abort() during the emission must not start a second
    // outcome or delete the loader twice.
    bool completed = false;
};

Loader::Loader()
    : QObject(nullptr)
    , d(new Private)
{
    registerMetaTypes();
}

Loader::~Loader()
{
    d->releaseRetriever(this, false);
}

Loader *Loader::create()
{
    return new Loader;
}

Loader *Loader::create(QObject *receiver, const char *slot)
{
    Loader *loader = create();
    connect(loader, "2loadingComplete(Rivora::Loader *, Rivora::FeedPtr, Rivora::ErrorCode)", receiver, slot);
    return loader;
}

void Loader::loadFrom(const QUrl &url, DataRetriever *retriever)
{
    if (d->retriever || d->completed || !retriever)
        return;
    d->url = url;
    d->retriever = retriever;
    connect(retriever, &DataRetriever::dataRetrieved, this, &Loader::slotRetrieverDone);
    // The retriever may report, and so delete this loader, before this
    // returns: nothing may follow.
    retriever->retrieve(url);
}

void Loader::abort()
{
    if (d->completed)
        return;
    // The outcome is Aborted: a report of the aborted transfer would
    // otherwise complete and delete this loader while this call still runs.
    d->releaseRetriever(this, true);
    complete(FeedPtr(), Aborted);
}

ErrorCode Loader::errorCode() const
{
    return d->lastError;
}

int Loader::retrieverError() const
{
    return d->retrieverError;
}

void Loader::setRecovery(bool recovery)
{
    d->recovery = recovery;
}

bool Loader::recovery() const
{
    return d->recovery;
}

QString Loader::errorString() const
{
    if (d->lastError == RetrieverError)
        return d->retrieverErrorString;
    if (d->lastError == MalformedXml) {
        const DocumentSource::ParseError error = d->source.parseError();
        if (!error.isNull())
            return QStringLiteral("line %1, column %2: %3").arg(error.line).arg(error.column).arg(error.reason);
    }
    return QString();
}

QVariant Loader::retrieverDetails() const
{
    return d->retrieverDetails;
}

DocumentSource Loader::documentSource() const
{
    return d->source;
}

QUrl Loader::discoveredFeedURL() const
{
    return d->discoveredFeedURL;
}

PageDiscovery Loader::discovery() const
{
    return d->discovery;
}

void Loader::slotRetrieverDone(const QByteArray &data, bool success)
{
    if (!d->retriever || d->completed)
        return;

    // data usually refers to a member of the retriever, which goes away
    // next; the copy shares and so keeps the buffer.
    const QByteArray bytes = data;

    d->retrieverError = d->retriever->errorCode();
    const QByteArray charsetHint = d->retriever->charsetHint();
    d->retrieverErrorString = d->retriever->errorString();
    d->retrieverDetails = d->retriever->details();
    d->releaseRetriever(this, false);

    FeedPtr feed;
    ErrorCode outcome = Success;
    if (success) {
        // Qt's default string form would decode escapes such as %20.
        DocumentSource source(bytes, d->url.toString(QUrl::FullyEncoded));
        source.setCharsetHint(charsetHint);
        source.setRecovery(d->recovery);
        d->source = source;
        feed = parserCollection()->parse(source);
        outcome = parserCollection()->lastError();
        if (outcome != Success) {
            feed.clear();
            // Only a page advertises feeds: a broken feed is no page, whatever
            // links it holds.
            if (PageDiscovery::isHtml(source)) {
                d->discovery = PageDiscovery(bytes, d->url, charsetHint);
                if (!d->discovery.feeds().isEmpty())
                    d->discoveredFeedURL = d->discovery.feeds().constFirst().url();
            }
        }
    } else {
        qCDebug(lcRivora) << "Retriever error:" << d->retrieverError;
        outcome = RetrieverError;
    }
    complete(feed, outcome);
}

void Loader::complete(const FeedPtr &feed, ErrorCode outcome)
{
    d->lastError = outcome;
    d->completed = true;
    // A receiver that deletes the loader itself must not cause a second
    // deletion here.
    const QPointer<Loader> alive(this);
    emit loadingComplete(this, feed, outcome);
    if (alive)
        delete this;
}

} // namespace Rivora
