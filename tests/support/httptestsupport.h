#ifndef RIVORA_TESTS_HTTPTESTSUPPORT_H
#define RIVORA_TESTS_HTTPTESTSUPPORT_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <map>

class QTcpSocket;

namespace Rivora {
namespace TestSupport {

// data compressed as gzip (windowBits 15 + 16) or as a zlib stream (15).
QByteArray gzip(const QByteArray &data, int windowBits = 15 + 16);

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool in the C locale and without proxies, waiting in an
// event loop so that servers of this thread keep serving; environment is
// added to the process's.
ToolRun runTool(const QStringList &arguments, const QByteArray &input = QByteArray(),
    const QMap<QString, QString> &environment = QMap<QString, QString>());

// Whether runToolAsUser() can run the tool as an ordinary user; *why set
// when it cannot.
bool canRunAsUser(QString *why);

// Runs the tool as runTool() does, but as an ordinary user where the tests
// run as root, whose rights would hide permission faults: dir and all it
// holds are given to that user first.
ToolRun runToolAsUser(const QString &dir, const QStringList &arguments);

// One request as the server read it; header names in lower case.
struct Request {
    QString path;
    QString host;
    QMap<QByteArray, QByteArray> headers;
};

// A small HTTP/1.1 server on a loopback address; each connection gets one
// response. Handlers may answer later, from the event loop.
class TestServer
{
public:
    typedef std::function<void(QTcpSocket *)> Handler;

    explicit TestServer(const QHostAddress &address = QHostAddress::LocalHost);

    QString url(const QString &path) const;

    static void respond(QTcpSocket *socket, const QByteArray &status, const QByteArray &headers, const QByteArray &body,
        bool contentLength = true);

    std::map<QString, Handler> routes;
    // Every request, in order; a handler finds its own as the last one.
    QList<Request> requests;
    QStringList paths;
    QStringList userAgents;

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
};

} // namespace TestSupport
} // namespace Rivora

#endif
