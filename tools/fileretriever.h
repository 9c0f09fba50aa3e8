#ifndef RIVORA_TOOL_FILERETRIEVER_H
#define RIVORA_TOOL_FILERETRIEVER_H

#include <rivora/dataretriever.h>
#include <rivora/network/feedfetcher.h>

#include <QByteArray>
#include <QString>
#include <QUrl>

class QFile;

// Error codes of the file retriever, beside those of the network one.
enum FileRetrieverCode { NoRetrieverError = 0, CannotRead = 1, TooLarge = 2 };

using Rivora::RetrievalReport;

// Why the file at path cannot be read ("permission denied", "a folder, not
// a file", "no such file; did you mean http://example.org/feed.xml?");
// empty when nothing is found against it.
QString fileRefusal(const QString &path);
// Why path cannot be a folder we write in; empty when nothing is found
// against it.
QString folderRefusal(const QString &path);

// Reads one local file, or standard input when the URL is empty.
class FileRetriever : public Rivora::DataRetriever
{
    Q_OBJECT

public:
    FileRetriever(qint64 maxBytes, RetrievalReport *report);

    void retrieve(const QUrl &url) override;
    int errorCode() const override;
    void abort() override;
    QString errorString() const override;

private:
    void fail(int code, const QFile &file);
    void report();

    qint64 m_maxBytes;
    RetrievalReport *m_report;
    QByteArray m_data;
    int m_code = NoRetrieverError;
    QString m_reason;
    bool m_aborted = false;
};

#endif
