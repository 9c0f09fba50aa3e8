/*
 * Runs the command line tool as a child process and plays the HTTP server that it talks to. Both
 * happen in the thread of the test: while a tool runs, an event loop spins, and the same loop
 * delivers the server's connections and requests. A test fills the routes of a TestServer, passes
 * its url() to the tool, and afterwards looks at the ToolRun and the recorded requests.
 */
#include "httptestsupport.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>

#include <unistd.h>

namespace Rivora {
namespace TestSupport {

namespace {

const char *const setpriv = "/usr/bin/setpriv";
// The user and group "nobody" of Debian.
constexpr uid_t nobody = 65534;

// Waits in an event loop and not in waitForFinished(), which would block this thread. A TestServer
// here could then not answer, and the tool would wait for it until the time limit.
ToolRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input,
    const QMap<QString, QString> &extra = QMap<QString, QString>())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set before the caller's variables, so extra can override the locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        environment.insert(it.key(), it.value());
    // Removed after extra is applied, so no proxy variable gets through from either source. With
    // one set, a request meant for the test server could go to the proxy.
    for (const char *proxy :
        {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"})
        environment.remove(QLatin1String(proxy));
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    // A program that cannot be started never emits finished(), so this has to end the loop. After
    // a crash finished() does follow, and the other errors are left to it.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    process.write(input);
    // Ends standard input once the data is written, so a tool that reads to the end of its input
    // does not hang.
    process.closeWriteChannel();
    loop.exec();
    ToolRun run;
    // Still running here means the two minutes ran out.
    if (process.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "the tool did not finish";
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

ToolRun runTool(const QStringList &arguments, const QByteArray &input, const QMap<QString, QString> &extra)
{
    return runProgram(QStringLiteral(RIVORA_TOOL_PATH), arguments, input, extra);
}

// Fills *why only when it returns false, and why must then point to a string.
bool canRunAsUser(QString *why)
{
    if (::geteuid() != 0)
        return true;
    if (QFileInfo(QLatin1String(setpriv)).isExecutable())
        return true;
    *why = QStringLiteral("running as root without %1 to become an ordinary user").arg(QLatin1String(setpriv));
    return false;
}

// Root passes file permission checks, so a test that relies on them needs another user. The tree
// below dir keeps its new owner afterwards.
ToolRun runToolAsUser(const QString &dir, const QStringList &arguments)
{
    if (::geteuid() != 0)
        return runTool(arguments);
    const QByteArray top = QFile::encodeName(dir);
    // lchown() changes a link itself, so a link leading out of dir does not change the owner of
    // its target.
    EXPECT_EQ(::lchown(top.constData(), nobody, nobody), 0) << dir.toStdString();
    QDirIterator files(
        dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext())
        EXPECT_EQ(::lchown(QFile::encodeName(files.next()).constData(), nobody, nobody), 0);
    return runProgram(QLatin1String(setpriv),
        QStringList{QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
            QStringLiteral("--clear-groups"), QStringLiteral(RIVORA_TOOL_PATH)}
            + arguments,
        QByteArray());
}

// windowBits picks the wrapper as zlib defines it: 9 to 15 gives zlib format, 16 more gives gzip,
// and a negative value raw deflate.
QByteArray gzip(const QByteArray &data, int windowBits)
{
    z_stream stream = {};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound() covers the worst case, so a single deflate() call with Z_FINISH is enough.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

TestServer::TestServer(const QHostAddress &address)
{
    // Port 0 lets the system pick a free one, which url() reads back.
    EXPECT_TRUE(m_server.listen(address, 0)) << address.toString().toStdString();
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

// The path goes in last, so a percent escape in it is not taken for a placeholder.
QString TestServer::url(const QString &path) const
{
    return QStringLiteral("http://%1:%2%3")
        .arg(m_server.serverAddress().toString())
        .arg(m_server.serverPort())
        .arg(path);
}

// Each line in headers must end in \r\n. Without contentLength, the closing of the connection
// marks the end of the body.
void TestServer::respond(
    QTcpSocket *socket, const QByteArray &status, const QByteArray &headers, const QByteArray &body, bool contentLength)
{
    QByteArray response = "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers;
    if (contentLength)
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    socket->write(response + "\r\n" + body);
    socket->disconnectFromHost();
}

void TestServer::serve(QTcpSocket *socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // A request may arrive in pieces, so nothing is parsed before the blank line.
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0 || buffer->startsWith("DONE"))
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        Request request;
        // "GET /feed.xml HTTP/1.1" gives /feed.xml. A query string stays part of the path and so
        // of the route lookup.
        request.path = QString::fromLatin1(lines.front().trimmed().split(' ').value(1));
        request.host = m_server.serverAddress().toString();
        for (const QByteArray &line : lines.mid(1)) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // One request per connection; later bytes are ignored.
        *buffer = "DONE";
        // Recorded before the route runs, so a handler already finds its own request last in the
        // list.
        requests.append(request);
        paths.append(request.path);
        if (request.headers.contains("user-agent"))
            userAgents.append(QString::fromLatin1(request.headers.value("user-agent")));
        const auto route = routes.find(request.path);
        if (route == routes.end())
            respond(socket, "404 Not Found", "Content-Type: text/plain\r\n", "no such page\n");
        else
            route->second(socket);
    });
}

} // namespace TestSupport
} // namespace Rivora
