#ifndef RIVORA_DATARETRIEVER_H
#define RIVORA_DATARETRIEVER_H

#include "rivora_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

class QUrl;

namespace Rivora {

// Fetches the bytes behind a URL for a Loader, in whatever way the
// application chooses. The library ships no concrete retriever.
class RIVORA_EXPORT DataRetriever : public QObject
{
    Q_OBJECT

public:
    DataRetriever();
    ~DataRetriever() override;

    // Starts fetching url; the result arrives through dataRetrieved().
    virtual void retrieve(const QUrl &url) = 0;

    // The retriever's own code for the last retrieval; a Loader only passes
    // it on.
    virtual int errorCode() const = 0;

    // Stops a running retrieval.
    virtual void abort() = 0;

    // The charset the last retrieval's bytes came with (an HTTP
    // Content-Type charset), or empty when there was none. A Loader reads it
    // before deleting the retriever and hands it to the DocumentSource.
    virtual QByteArray charsetHint() const;

    // Why the last retrieval failed, in words; empty when it did not or when
    // the retriever gives no reason.
    virtual QString errorString() const;

    // What else the retriever knows of the last retrieval, for the Loader's
    // receivers (a NetworkRetriever gives its NetworkResponse); null by
    // default.
    virtual QVariant details() const;

Q_SIGNALS:
    // Emitted once per retrieval. A Loader deletes the retriever while this
    // emission is being delivered, so touch no member after emitting; data
    // must own its bytes (not QByteArray::fromRawData() over a member).
    void dataRetrieved(const QByteArray &data, bool success);
};

} // namespace Rivora

#endif
