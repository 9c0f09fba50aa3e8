// Reads a feed file as feed readers do, repairing what is broken, and lists
// what was repaired, or why it did not parse.
#include <rivora/rivora.h>

#include <QDebug>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const QString url = QStringLiteral("https://example.org/feed.xml");

    Rivora::DocumentSource source(bytes, url);
    source.setCharsetHint("ISO-8859-1"); // the HTTP Content-Type charset, if any
    source.setRecovery(true);
    const Rivora::FeedPtr feed = Rivora::parse(source);
    for (const Rivora::DocumentSource::Repair &repair : source.repairs())
        qDebug() << repair.line << repair.column << Rivora::DocumentSource::repairDescription(repair.kind);
    if (!feed)
        qDebug() << source.parseError().line << source.parseError().column << source.parseError().reason;
    return feed ? 0 : 1;
}
