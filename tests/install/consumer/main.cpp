/*
 * Parses a one-item feed through the public header and prints a hash, the feed's title and item
 * count and a piece of sanitized HTML, or exits with 1 if parsing yields no feed.
 */
#include <rivora/rivora.h>

#include <cstdio>

int main()
{
    const Rivora::DocumentSource source(
        QByteArray(
            "<rss version=\"2.0\"><channel><title>Installed</title><item><title>One</title></item></channel></rss>"),
        QString());
    const Rivora::FeedPtr feed = Rivora::parse(source);
    if (!feed)
        return 1;
    // The size is cast because "%d" reads an int and the container's size type can be wider. The
    // qPrintable pointers are valid only until this statement ends.
    std::printf("hash %u title %s items %d safe %s\n", Rivora::DocumentSource(QByteArray("abc"), QString()).hash(),
        qPrintable(feed->title()), int(feed->items().size()),
        qPrintable(Rivora::sanitizeHtml(QStringLiteral("<b onclick=x>ok</b><script>no</script>"))));
    return 0;
}
