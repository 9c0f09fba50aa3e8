#include "fileretriever.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

QString sizeLimitReason(qint64 maxBytes)
{
    return QStringLiteral("larger than the limit of %1 bytes").arg(maxBytes);
}

// "example.org/feed.xml" was meant as a URL more likely than as a file:
// a first segment with a dot that names no folder, then a path, or a name
// starting with www.
QString urlHint(const QString &given)
{
    static const QRegularExpression hostLike(
        QStringLiteral("^(?:www\\.[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)+(?::[0-9]+)?/?$"
                       "|[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)+(?::[0-9]+)?/)"));
    if (!hostLike.match(given).hasMatch() || QFileInfo(given.section(QLatin1Char('/'), 0, 0)).exists())
        return QString();
    return QStringLiteral("; did you mean http://%1?").arg(given);
}

// Why the folders leading to path cannot hold it; empty when they can. The
// folder is named as the user wrote it.
QString ancestorRefusal(const QFileInfo &info)
{
    for (QString parent = info.path(); parent != QFileInfo(parent).path(); parent = QFileInfo(parent).path()) {
        const QFileInfo folder(parent);
        if (folder.exists() && !folder.isDir())
            return QStringLiteral("%1 is a file where a folder is expected").arg(parent);
        if (folder.exists())
            break;
    }
    return QString();
}

} // namespace

QString fileRefusal(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("a folder, not a file");
    if (info.exists() && !info.isReadable())
        return QStringLiteral("permission denied");
    if (info.exists())
        return QString();
    const QString refusal = ancestorRefusal(info);
    // The hint reads the path as it was given, relative to where we run.
    return refusal.isEmpty() ? QStringLiteral("no such file%1").arg(urlHint(QDir::current().relativeFilePath(path)))
                             : refusal;
}

QString folderRefusal(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("a file where a folder is expected");
    if (info.isDir() && !info.isWritable())
        return QStringLiteral("permission denied");
    if (!info.exists()) {
        const QString refusal = ancestorRefusal(info);
        if (!refusal.isEmpty())
            return refusal;
        // The nearest folder that is there must let us create the rest.
        QFileInfo parent(info.absolutePath());
        while (!parent.exists() && !parent.isRoot())
            parent = QFileInfo(parent.absolutePath());
        if (!parent.isWritable())
            return QStringLiteral("permission denied: cannot create folders in %1").arg(parent.filePath());
    }
    return QString();
}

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
        QFile file;
        bool opened = false;
        if (url.isEmpty()) {
            opened = file.open(stdin, QIODevice::ReadOnly);
        } else {
            file.setFileName(url.toLocalFile());
            opened = file.open(QIODevice::ReadOnly);
        }
        if (!opened) {
            fail(CannotRead, file);
            report();
            return;
        }
        for (;;) {
            const QByteArray chunk = file.read(64 * 1024);
            if (chunk.isEmpty()) {
                if (file.error() != QFileDevice::NoError)
                    fail(CannotRead, file);
                break;
            }
            m_data += chunk;
            if (m_data.size() > m_maxBytes) {
                m_code = TooLarge;
                m_reason = sizeLimitReason(m_maxBytes);
                break;
            }
        }
        report();
    });
}

void FileRetriever::fail(int code, const QFile &file)
{
    m_code = code;
    const QString path = file.fileName();
    if (path.isEmpty()) {
        m_reason = QStringLiteral("standard input: %1").arg(file.errorString());
    } else {
        m_reason = fileRefusal(path);
        if (m_reason.isEmpty())
            m_reason = file.errorString();
    }
}

int FileRetriever::errorCode() const
{
    return m_code;
}

QString FileRetriever::errorString() const
{
    return m_reason;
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
