#ifndef RIVORA_TOOL_FILERETRIEVER_H
#define RIVORA_TOOL_FILERETRIEVER_H

#include <rivora/dataretriever.h>
#include <rivora/network/feedfetcher.h>

#include <QByteArray>
#include <QString>
#include <QUrl>

// Error codes of the file retriever, beside those of the network one.
enum FileRetrieverCode { NoRetrieverError = 0, CannotRead = 1, TooLarge = 2 };

using Rivora::RetrievalReport;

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

#endif
