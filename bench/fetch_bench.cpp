// Runs the rivora tool against loopback servers this program starts and
// reports its speed and peak memory:
//   feeds    1,000 small feeds on 16 loopback addresses, --jsonl --jobs 16
//   bomb     a gzip body of about 2 MB that inflates to 2 GiB
//   endless  a chunked body that never ends
//   endless-gzip  the same, gzip-compressed
//   cached   10,000 feeds with ETags, twice with --cache: the second run is
//            all 304
//   due      --due over 100,000 sources of a state database, none due: the
//            time to decide that no request is needed
// fetch_bench [--max-bytes N] [feeds|bomb|endless|endless-gzip|cached|due ...] (all by default)
// RIVORA_TOOL names another build of the tool to compare with.
#include <rivora/network/sqlitestatestore.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <zlib.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Each mode writes a list of loopback URLs or builds a single one, runs the tool as a child
// process, then counts outcome strings in its captured output or prints its error text. The
// answers come from Server, which lives in a second thread because the main thread blocks in
// runTool() until the child exits. main() therefore starts the server and waits for it before
// asking for a URL, since the ports are known only then. The modes share one temporary directory,
// and each run overwrites the output files, so a result has to be read before the next run starts.
extern char **environ;

namespace {

constexpr int feedCount = 1000;
// Server::start() opens this many listeners and the modes pick one with i % hostCount, so the
// index given to url() stays in range.
constexpr int hostCount = 16;

// n appears in the title, links and guids, so /etag/7 gives a feed whose fourth item has the guid
// urn:feed:7:3. The markup inside the descriptions is already escaped. The item number is also the
// last digit of the minute in pubDate, which holds only while there are at most ten items.
QByteArray smallFeed(int n)
{
    QByteArray feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel><title>Feed "
        + QByteArray::number(n) + "</title><link>http://example.org/" + QByteArray::number(n)
        + "/</link><description>A small feed</description>";
    for (int i = 0; i < 5; ++i) {
        feed += "<item><title>Item " + QByteArray::number(i) + "</title><link>http://example.org/"
            + QByteArray::number(n) + "/" + QByteArray::number(i)
            + "</link><description>Some &lt;b&gt;text&lt;/b&gt; of item " + QByteArray::number(i)
            + "</description><pubDate>Wed, 23 Dec 2026 10:0" + QByteArray::number(i)
            + ":00 GMT</pubDate><guid>urn:feed:" + QByteArray::number(n) + ":" + QByteArray::number(i)
            + "</guid></item>";
    }
    return feed + "</channel></rss>\n";
}

// 2 GiB of spaces, compressed in pieces so that the input never exists whole.
QByteArray gzipBomb()
{
    z_stream stream = {};
    // Window bits of 15 plus 16 make zlib write a gzip header and trailer instead of its own,
    // which is what the Content-Encoding: gzip answer announces.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const QByteArray block(1 << 20, ' ');
    QByteArray out;
    QByteArray buffer(1 << 16, '\0');
    // 2048 rounds over the same 1 MiB block make 2 GiB. Only the last round passes Z_FINISH, which
    // flushes what zlib still holds and writes the gzip trailer; finishing earlier would end the
    // stream.
    for (int i = 0; i < 2048; ++i) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
        stream.avail_in = uInt(block.size());
        const int flush = i == 2047 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means deflate may have more to hand out, so it is called
        // again with an empty one. Space left over means this block is used up. Many rounds append
        // nothing, because zlib collects input before it emits output.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// Serves every path on hostCount loopback addresses, one answer per
// connection, from a thread of its own while the tool runs.
class Server : public QObject
{
public:
    void start()
    {
        bomb = gzipBomb();
        for (int i = 0; i < hostCount; ++i) {
            servers.emplace_back(new QTcpServer);
            // The lambda below keeps this raw pointer. It stays valid when the vector grows,
            // because only the unique_ptrs move, not the servers they own.
            QTcpServer *server = servers.back().get();
            if (!server->listen(QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 2)), 0))
                qFatal("cannot listen on 127.0.0.%d", i + 2);
            connect(server, &QTcpServer::newConnection, server, [this, server] {
                // Several connections may be waiting by the time the signal is handled, so the
                // queue is emptied each time.
                while (QTcpSocket *socket = server->nextPendingConnection())
                    serve(socket);
            });
        }
    }

    QString url(int host, const QString &path) const
    {
        const QTcpServer *server = servers.at(size_t(host)).get();
        return QStringLiteral("http://%1:%2%3")
            .arg(server->serverAddress().toString())
            .arg(server->serverPort())
            .arg(path);
    }

    // Filled once in start(), before any request can be handled, and afterwards only read: by
    // serve() and by main() for its size.
    QByteArray bomb;

private:
    void serve(QTcpSocket *socket)
    {
        // Without this, closed sockets would stay alive as children of their server until the end,
        // 20,000 of them after the cached mode if each source is fetched once per run.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // peek() leaves the bytes in the socket, so a request that arrives in pieces is seen
            // from its beginning at each readyRead, with no buffer kept here.
            const QByteArray request = socket->peek(8192);
            if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            // As the request is never consumed, further data would show it complete again; the
            // property keeps the socket from being answered twice.
            socket->setProperty("answered", true);
            const QByteArray path = request.split(' ').value(1);
            if (path.startsWith("/etag/")) {
                // The tag depends on the path alone: /etag/42 has the tag "e42", quotes included.
                // A second run that sends back the tag it stored thus gets 304 without the server
                // remembering anything.
                const QByteArray tag = "\"e" + path.mid(6) + "\"";
                if (request.contains("If-None-Match: " + tag + "\r\n")) {
                    socket->write("HTTP/1.1 304 Not Modified\r\nConnection: close\r\nETag: " + tag + "\r\n\r\n");
                } else {
                    const QByteArray body = smallFeed(path.mid(6).toInt());
                    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/rss+xml\r\n"
                                  "ETag: "
                        + tag + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                }
                // The close waits until the queued bytes are written, so the answer is not cut
                // short.
                socket->disconnectFromHost();
            } else if (path.startsWith("/feed/")) {
                const QByteArray body = smallFeed(path.mid(6).toInt());
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/rss+xml\r\n"
                              "Content-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            } else if (path == "/bomb") {
                // Content-Length counts the compressed bytes, as HTTP requires; the inflated size
                // is not announced.
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/rss+xml\r\n"
                              "Content-Encoding: gzip\r\nContent-Length: "
                    + QByteArray::number(bomb.size()) + "\r\n\r\n" + bomb);
                socket->disconnectFromHost();
            } else {
                // Any path not matched above lands here, so every one but /endless-gzip gets the
                // plain endless body.
                const bool gzip = path == "/endless-gzip";
                socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\n")
                    + (gzip ? "Content-Encoding: gzip\r\n" : "") + "Transfer-Encoding: chunked\r\n\r\n");
                // Each piece is 64 KiB of spaces, or a megabyte of them compressed.
                std::shared_ptr<z_stream> stream(new z_stream(), [](z_stream *s) {
                    deflateEnd(s);
                    delete s;
                });
                deflateInit2(stream.get(), 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
                const auto piece = [gzip, stream] {
                    QByteArray data(gzip ? 1 << 20 : 1 << 16, ' ');
                    if (gzip) {
                        QByteArray out(1 << 16, '\0');
                        stream->next_in = reinterpret_cast<Bytef *>(data.data());
                        stream->avail_in = uInt(data.size());
                        stream->next_out = reinterpret_cast<Bytef *>(out.data());
                        stream->avail_out = uInt(out.size());
                        // Z_SYNC_FLUSH emits everything compressed so far without ending the
                        // stream, so the client can inflate each chunk on arrival and the next one
                        // continues the same gzip body. A megabyte of spaces shrinks to about 1
                        // KB, far below the 64 KiB of out.
                        deflate(stream.get(), Z_SYNC_FLUSH);
                        out.resize(out.size() - int(stream->avail_out));
                        data = out;
                    }
                    // Chunk sizes are hexadecimal: a plain piece of 65,536 bytes is announced as
                    // 10000. The zero-size chunk that would end the body is never sent.
                    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
                };
                // Keeps at least 256 KiB queued. A plain piece takes 65,545 bytes with its
                // framing, so an empty queue gets four. Without the bound, the loop would fill
                // this process's memory faster than the client reads.
                const auto more = [socket, piece] {
                    while (socket->bytesToWrite() < (1 << 18))
                        socket->write(piece());
                };
                // Each write that goes out triggers a refill, so the pace follows the client; the
                // direct call queues the first pieces.
                connect(socket, &QTcpSocket::bytesWritten, socket, more);
                more();
            }
        });
    }

    std::vector<std::unique_ptr<QTcpServer>> servers;
};

struct Outcome {
    // Remains -1 when the tool was ended by a signal, which no exit code can equal.
    int status = -1;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs the tool with output to outPath, errors to errPath; no proxy.
Outcome runTool(const QStringList &arguments, const QString &outPath, const QString &errPath)
{
    const QByteArray tool = qEnvironmentVariableIsSet("RIVORA_TOOL") ? qgetenv("RIVORA_TOOL") : RIVORA_TOOL_PATH;
    std::vector<QByteArray> argBytes{tool};
    for (const QString &argument : arguments)
        argBytes.push_back(argument.toLocal8Bit());
    // The pointers are taken only after argBytes is complete, because they point into its strings,
    // which must outlive the spawn. The same holds for envBytes and envp. Both arrays end with a
    // null pointer, as posix_spawn expects.
    std::vector<char *> argv;
    for (QByteArray &argument : argBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        // Compared in lower case, so http_proxy and HTTPS_PROXY are both dropped, and no_proxy
        // with them.
        if (!variable.toLower().contains("_proxy="))
            envBytes.push_back(variable);
    }
    std::vector<char *> envp;
    for (QByteArray &variable : envBytes)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const QByteArray outFile = outPath.toLocal8Bit();
    const QByteArray errFile = errPath.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file at each run, so counts taken from it belong to the latest run
    // alone.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer clock;
    // Started before the spawn, so the time includes the start of the process.
    clock.start();
    pid_t pid = 0;
    Outcome outcome;
    // posix_spawn does not search PATH, so the tool must be given as a path. It returns an error
    // number rather than -1, hence the comparison with 0.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        qFatal("cannot start %s", argv[0]);
    int status = 0;
    rusage usage = {};
    // wait4 returns the resource usage together with the exit status; on Linux ru_maxrss is in
    // KiB.
    wait4(pid, &status, 0, &usage);
    outcome.seconds = clock.elapsed() / 1000.0;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKiB = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The modes reuse the same file name, each replacing the earlier list. The file is flushed and
// closed when the function returns, before the tool reads it.
QString writeSources(const QTemporaryDir &dir, const QStringList &urls)
{
    const QString path = dir.filePath(QStringLiteral("sources.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(urls.join(QLatin1Char('\n')).toUtf8() + '\n');
    return path;
}

// A state database in dir whose count sources are due in a day.
void fillDatabase(const QString &dir, const QStringList &urls)
{
    {
        // Opened first because the INSERT below needs the sources table to exist. The scope closes
        // the store before the second connection writes.
        Rivora::SqliteStateStore store;
        QString error;
        if (!store.open(dir, &error))
            qFatal("%s", qPrintable(error));
    }
    {
        // The connection has its own name, leaving the default one alone. The scope destroys db
        // and insert before removeDatabase(), which would otherwise find the connection still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(QDir(dir).filePath(Rivora::SqliteStateStore::fileName()));
        db.open();
        // One transaction for all rows; otherwise SQLite would commit 100,000 times, each with its
        // own sync to disk.
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO sources(url, status, checked, due) VALUES(?, 200, ?, ?)"));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (const QString &url : urls) {
            insert.bindValue(0, url);
            insert.bindValue(1, now);
            insert.bindValue(2, now + 24 * 3600);
            insert.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList modes = app.arguments().mid(1);
    QStringList limit;
    // Recognised only in front: --max-bytes 1000 bomb leaves bomb as the single mode. The pair is
    // passed on in the last branch of the loop alone, so feeds, cached and due ignore it.
    if (modes.size() >= 2 && modes.front() == QLatin1String("--max-bytes")) {
        limit = modes.mid(0, 2);
        modes = modes.mid(2);
    }
    if (modes.isEmpty())
        modes = QStringList{QStringLiteral("feeds"), QStringLiteral("bomb"), QStringLiteral("endless"),
            QStringLiteral("endless-gzip"), QStringLiteral("cached"), QStringLiteral("due")};

    QThread thread;
    Server server;
    server.moveToThread(&thread);
    thread.start();
    // Runs start() in the server's thread and blocks until it is done, so the bomb is built and
    // every port known before the first url(). It relies on the move above, since a blocking call
    // into the caller's own thread would deadlock.
    QMetaObject::invokeMethod(
        &server, [&server] { server.start(); }, Qt::BlockingQueuedConnection);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString err = dir.filePath(QStringLiteral("err"));
    for (const QString &mode : modes) {
        if (mode == QLatin1String("cached")) {
            constexpr int count = 10000;
            QStringList urls;
            for (int i = 0; i < count; ++i)
                urls.append(server.url(i % hostCount, QStringLiteral("/etag/%1").arg(i)));
            const QString sources = writeSources(dir, urls);
            // Kept between the two runs, since the second needs the tags stored by the first, and
            // removed afterwards so that naming the mode twice starts cold again.
            const QString cache = dir.filePath(QStringLiteral("cache"));
            const QStringList arguments{QStringLiteral("--jsonl"), QStringLiteral("--jobs"), QStringLiteral("16"),
                QStringLiteral("--cache"), cache, QStringLiteral("--sources"), sources};
            const Outcome first = runTool(arguments, out, err);
            const int shown = readAll(out).count("\"outcome\":\"Success\"");
            const Outcome second = runTool(arguments, out, err);
            const int notModified = readAll(out).count("\"outcome\":\"NotModified\"");
            std::printf("cached   first run: %d of %d shown, exit %d, %.2f s, %.0f feeds/s, peak %ld MiB\n"
                        "         second run: %d not modified, exit %d, %.2f s, %.0f feeds/s, peak %ld MiB\n",
                shown, count, first.status, first.seconds, count / first.seconds, first.peakKiB / 1024, notModified,
                second.status, second.seconds, count / second.seconds, second.peakKiB / 1024);
            QDir(cache).removeRecursively();
        } else if (mode == QLatin1String("due")) {
            constexpr int count = 100000;
            QStringList urls;
            for (int i = 0; i < count; ++i)
                urls.append(server.url(i % hostCount, QStringLiteral("/feed/%1.xml").arg(i)));
            const QString sources = writeSources(dir, urls);
            const QString cache = dir.filePath(QStringLiteral("due"));
            // Fills the rows with the very URL strings of the sources file, so that each source
            // has its entry.
            fillDatabase(cache, urls);
            const Outcome run = runTool({QStringLiteral("--jsonl"), QStringLiteral("--due"), QStringLiteral("--cache"),
                                            cache, QStringLiteral("--sources"), sources},
                out, err);
            const int notDue = readAll(out).count("\"outcome\":\"NotDue\"");
            std::printf("due      %d of %d not due, exit %d, %.2f s, %.0f sources/s, peak %ld MiB\n", notDue, count,
                run.status, run.seconds, count / run.seconds, run.peakKiB / 1024);
            QDir(cache).removeRecursively();
        } else if (mode == QLatin1String("feeds")) {
            QByteArray list;
            for (int i = 0; i < feedCount; ++i)
                list += server.url(i % hostCount, QStringLiteral("/feed/%1.xml").arg(i)).toUtf8() + '\n';
            const QString sources = dir.filePath(QStringLiteral("sources.txt"));
            QFile file(sources);
            file.open(QIODevice::WriteOnly);
            file.write(list);
            // Closing writes out the buffered list; the tool would otherwise find the file empty
            // or cut short.
            file.close();
            const Outcome run = runTool({QStringLiteral("--jsonl"), QStringLiteral("--jobs"), QStringLiteral("16"),
                                            QStringLiteral("--sources"), sources},
                out, err);
            const int shown = readAll(out).count("\"outcome\":\"Success\"");
            std::printf("feeds    %d of %d shown, exit %d, %.2f s, %.0f feeds/s, peak %ld MiB\n", shown, feedCount,
                run.status, run.seconds, feedCount / run.seconds, run.peakKiB / 1024);
        } else {
            // The mode name itself becomes the path, so endless asks for /endless on the first
            // host.
            const QString url = server.url(0, QLatin1Char('/') + mode);
            const Outcome run = runTool(limit + QStringList{url}, out, err);
            std::printf("%-8s exit %d, %.2f s, peak %ld MiB (body of %d bytes): %s", qPrintable(mode), run.status,
                run.seconds, run.peakKiB / 1024, mode == QLatin1String("bomb") ? server.bomb.size() : -1,
                readAll(err).constData());
        }
        // Shows each result as soon as its mode ends, even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    // Ends the thread's event loop and waits for it, so that server and its sockets are not
    // destroyed while that thread still uses them.
    thread.quit();
    thread.wait();
    return 0;
}
