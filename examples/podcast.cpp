// Prints what a podcast app shows of a feed file: the show, and per episode
// its numbers, media and picture.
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
    const Rivora::FeedPtr feed = Rivora::parse(Rivora::DocumentSource(file.readAll(), file.fileName()));
    if (!feed)
        return 1;

    const Rivora::PodcastInfo show = feed->podcast(); // null without any of its elements
    if (!show.isNull() && show.explicitContent() == std::optional<bool>(true))
        qDebug() << "explicit:" << show.author();
    for (const Rivora::ItemPtr &item : feed->items()) {
        const Rivora::EpisodeInfo episode = item->episode(); // season(), episode(), transcripts(), ...
        const QList<Rivora::MediaContent> media = item->media();
        const Rivora::ImagePtr picture = item->image(); // what to show beside the item
        qDebug() << episode.season().value_or(0) << media.size() << picture->url();
    }
    return 0;
}
