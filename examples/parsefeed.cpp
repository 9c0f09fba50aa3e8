// Parses a feed file and prints its title and items.
#include <rivora/rivora.h>

#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: parsefeed FILE\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot open " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }

    // The URL the bytes came from completes relative links; a file has none.
    const Rivora::DocumentSource source(file.readAll(), QStringLiteral("https://example.org/feed.xml"));
    const Rivora::FeedPtr feed = Rivora::parse(source);
    if (!feed) {
        // MalformedXml, NoParserAccepted or InvalidDocument
        err << Rivora::errorCodeName(Rivora::parserCollection()->lastError()) << '\n';
        return 1;
    }
    // Titles are HTML-ready text: plain text for a terminal.
    out << Rivora::htmlToPlainText(feed->title()) << " <" << feed->link() << ">\n";
    for (const Rivora::ItemPtr &item : feed->items())
        out << Rivora::dateTimeToString(item->datePublished()) << "  " << Rivora::htmlToPlainText(item->title())
            << '\n';
    return 0;
}
