/*
 * Reads a local file or standard input into memory and hands the bytes over in one signal.
 * retrieve() only schedules the read, which stops at the end of the input, at an error or above
 * the size limit; report() then fills the shared RetrievalReport and emits.
 */
#include "fileretriever.h"

#include <QFile>
#include <QTimer>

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
        // An abort() counts only until the read begins, and then no signal is emitted.
        if (m_aborted)
            return;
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
            // An empty chunk means either the end or a read error; only error() tells them apart.
            if (chunk.isEmpty()) {
                if (file.error() != QFileDevice::NoError) {
                    m_code = CannotRead;
                    m_report->reason = file.errorString();
                }
                break;
            }
            m_data += chunk;
            // Exactly the limit passes. With a limit of 100000, a first chunk of 65536 bytes is
            // kept and a second, making 131072, stops the read.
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
    // Taken before the data is cleared, so a failure still reports how much was read.
    m_report->bytes = m_data.size();
    if (m_code != NoRetrieverError)
        m_data.clear();
    // The loader deletes this retriever during the emission.
    emit dataRetrieved(m_data, m_code == NoRetrieverError);
}
