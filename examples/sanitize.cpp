// Turns the items of a feed file into an HTML page, every field sanitised.
#include <rivora/rivora.h>

#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: sanitize FILE\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString feedUrl = QStringLiteral("https://example.org/feed.xml"); // where it was fetched
    const Rivora::FeedPtr feed = Rivora::parse(Rivora::DocumentSource(file.readAll(), feedUrl));
    if (!feed)
        return 1;

    QString page;
    for (const Rivora::ItemPtr &item : feed->items()) {
        const QString html = item->content().isEmpty() ? item->description() : item->content();
        page += QStringLiteral("<h2>") + Rivora::sanitizeHtml(item->title()) + QStringLiteral("</h2>")
            + Rivora::sanitizeHtml(html, feedUrl);
    }
    // sanitizeHtml("<p onclick=x()>Hi <script>steal()</script><a href=\"javascript:x()\">there</a>")
    //   == "<p>Hi <a>there</a></p>"
    QTextStream(stdout) << page << '\n';
    return 0;
}
