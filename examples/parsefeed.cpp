// Parses a feed file and prints its format-neutral dump.
#include <rivora/rivora.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Exits with 2 for a wrong number of arguments, 1 when the file cannot be opened or parsed, and 0
// once the dump is written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: parsefeed FILE\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot open " << file.fileName() << '\n';
        return 1;
    }
    const Rivora::DocumentSource source(file.readAll(), file.fileName());
    const Rivora::FeedPtr feed = Rivora::parse(source);
    if (!feed) {
        // The error code is kept by the shared collection, so it is read straight after the failed
        // parse.
        err << "not parsed, error code " << Rivora::parserCollection()->lastError() << '\n';
        return 1;
    }
    out << feed->debugInfo();
    return 0;
}
