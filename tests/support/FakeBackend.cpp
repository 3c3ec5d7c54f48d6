/*
 * Speaks just enough HTTP over local TCP sockets to answer a client with prepared replies. Bytes
 * arriving on a connection gather in its own buffer until a whole request is there; the request is
 * then recorded, its path looked up among the replies, and the chosen reply written out as its
 * mode asks. Held replies wait in a list until the test releases them, then go through the same
 * sending code as the others. A buffer is kept from accepting a connection until it disconnects,
 * so the buffers also tell which connections are open.
 */
#include "FakeBackend.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

QJsonObject FakeBackend::Request::json() const
{
    // A body that is not JSON, or whose top level is an array, gives an empty object rather than
    // an error.
    return QJsonDocument::fromJson(body).object();
}

FakeBackend::Reply FakeBackend::json(const QByteArray &body, int status)
{
    return Reply { Reply::Mode::respond, status, "application/json", body };
}

FakeBackend::Reply FakeBackend::success(const QJsonObject &data, int status)
{
    const QJsonObject envelope { { QStringLiteral("success"), true }, { QStringLiteral("data"), data } };
    return json(QJsonDocument(envelope).toJson(QJsonDocument::Compact), status);
}

FakeBackend::Reply FakeBackend::failure(const QString &errorText, int status)
{
    const QJsonObject envelope { { QStringLiteral("success"), false },
        { QStringLiteral("error"), errorText } };
    return json(QJsonDocument(envelope).toJson(QJsonDocument::Compact), status);
}

FakeBackend::Reply FakeBackend::raw(const QByteArray &body, const QByteArray &contentType, int status)
{
    return Reply { Reply::Mode::respond, status, contentType, body };
}

FakeBackend::Reply FakeBackend::stall()
{
    return Reply { Reply::Mode::stall, 0, {}, {} };
}

FakeBackend::Reply FakeBackend::drop()
{
    return Reply { Reply::Mode::drop, 0, {}, {} };
}

FakeBackend::Reply FakeBackend::truncated(const QByteArray &body)
{
    return Reply { Reply::Mode::truncate, 200, "application/json", body };
}

FakeBackend::Reply FakeBackend::cutOff(const QByteArray &body, qint64 length)
{
    Reply reply = json(body);
    // The mode stays respond and only the announced number changes: a 10-byte body with length 100
    // goes out under "Content-Length: 100", and the connection closes 90 bytes short.
    reply.announcedLength = length;
    return reply;
}

FakeBackend::Reply FakeBackend::drip(const QByteArray &body, int intervalMs)
{
    Reply reply = json(body);
    reply.mode = Reply::Mode::drip;
    reply.dripIntervalMs = intervalMs;
    return reply;
}

FakeBackend::Reply FakeBackend::unannounced(const QByteArray &body)
{
    Reply reply = json(body);
    reply.noLength = true;
    return reply;
}

FakeBackend::Reply FakeBackend::redirect(int status, const QByteArray &location)
{
    // The empty content type keeps that header out, and the empty body is announced as length 0.
    Reply reply = raw({}, {}, status);
    reply.location = location;
    return reply;
}

FakeBackend::Reply FakeBackend::held(Reply answer)
{
    // Replaces whatever mode the answer had, so a held drip or truncated reply is later sent
    // whole, in one piece.
    answer.mode = Reply::Mode::hold;
    return answer;
}

int FakeBackend::heldCount() const
{
    int count = 0;
    for (const Held &held : m_held)
        count += held.released ? 0 : 1;
    return count;
}

void FakeBackend::releaseHeld()
{
    for (Held &held : m_held) {
        if (held.released)
            continue;
        held.released = true;
        Reply answer = held.answer;
        // Still in hold mode, the answer would be put back into m_held by send() while this loop
        // walks that list.
        answer.mode = Reply::Mode::respond;
        answer.keepOpen = true;
        if (held.socket && held.socket->state() == QAbstractSocket::ConnectedState)
            send(held.socket, answer);
    }
}

int FakeBackend::heldOpen() const
{
    int count = 0;
    // The pointer turns null once the socket object is deleted, so a closed connection drops out
    // of the count whether or not its answer was released.
    for (const Held &held : m_held)
        count += held.socket && held.socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return count;
}

FakeBackend::FakeBackend(QObject *parent)
    : QObject(parent)
{
    m_default = failure(QStringLiteral("noFoodDetected"));
    connect(&m_server, &QTcpServer::newConnection, this, &FakeBackend::onNewConnection);
}

FakeBackend::~FakeBackend()
{
    const auto sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets) {
        // Aborting a socket emits disconnected, whose handler changes m_buffers; cutting the link
        // first keeps that handler from running during teardown.
        socket->disconnect(this);
        socket->abort();
    }
}

bool FakeBackend::start()
{
    // Port 0 lets the system pick a free port, so baseUrl() is useful only after this has
    // succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString FakeBackend::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void FakeBackend::setReply(const QByteArray &path, const Reply &reply)
{
    m_replies.insert(path, reply);
}

void FakeBackend::setDefaultReply(const Reply &reply)
{
    m_default = reply;
}

void FakeBackend::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

bool FakeBackend::allConnectionsClosed()
{
    // Takes a connection still waiting in the system's queue, which the event loop would
    // only reach later.
    m_server.waitForNewConnection(0);
    // Entries leave the map in the disconnected handler, so an empty map means each accepted
    // connection has ended.
    return m_buffers.isEmpty();
}

void FakeBackend::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once: the loop takes out whole requests
    // and leaves an unfinished rest in the buffer for the next readyRead.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // "POST /v2/scanImage HTTP/1.1" gives the method and the path; value() yields empty
        // strings where a part is absent.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // Names were stored in lower case, so the lookup works however the client spelled the
        // header. Without it the body counts as empty. With headerEnd at 120 and a length of 30,
        // the request is complete at 154 bytes, the 4 being the blank line's separator.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before it is answered and announced last, so a slot on requestReceived already
        // finds the request in requests() and, for a held reply, counted by heldCount().
        m_requests.append(request);
        answer(socket, request);
        emit requestReceived(request.path);
    }
}

void FakeBackend::answer(QTcpSocket *socket, const Request &request)
{
    // The match is on the exact request target, so a query string makes it a different path.
    send(socket, m_replies.value(request.path, m_default));
}

void FakeBackend::send(QTcpSocket *socket, const Reply &reply)
{
    switch (reply.mode) {
    case Reply::Mode::stall:
        return;
    case Reply::Mode::hold:
        m_held.append({ socket, reply, false });
        return;
    case Reply::Mode::drop:
        socket->disconnectFromHost();
        return;
    case Reply::Mode::respond:
    case Reply::Mode::truncate:
    case Reply::Mode::drip:
        break;
    }
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    if (!reply.noLength) {
        // The announced length may differ from the body on purpose; only a negative value means
        // the real size, so 0 is announced as 0.
        const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += reply.keepOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket->write(head);
    if (reply.mode == Reply::Mode::drip) {
        // The timer belongs to the socket and ends with it. The shared counter keeps the position
        // between ticks: a 3-byte body takes three ticks to write, and a fourth closes the
        // connection.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(reply.dripIntervalMs);
        return;
    }
    if (reply.mode == Reply::Mode::truncate) {
        // The head above has announced the full size: of a 9-byte body, 4 bytes are sent under a
        // length of 9.
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    socket->write(reply.body);
    if (reply.keepOpen)
        socket->flush();
    else
        socket->disconnectFromHost();
}
