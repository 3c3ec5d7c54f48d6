#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A backend stand-in on 127.0.0.1 (ephemeral port) for network tests: records every
// request and answers each path with a canned reply: JSON or any bytes with any status,
// a connection that never answers, one dropped at once, a body cut short, or an answer
// held until the test releases it.
class FakeBackend : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        enum class Mode { respond, stall, drop, truncate, drip, hold };
        Mode mode = Mode::respond;
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        // The length the head announces: the body's own when negative; with noLength the
        // head names none and the end of the body is the connection closing.
        qint64 announcedLength = -1;
        bool noLength = false;
        int dripIntervalMs = 0;
        QByteArray location; // sent as the Location header when not empty
        // The connection stays open once the answer is sent, for the client to close.
        bool keepOpen = false;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QJsonObject json() const;
    };

    // Canned replies.
    static Reply json(const QByteArray &body, int status = 200);
    static Reply success(const QJsonObject &data, int status = 200);
    static Reply failure(const QString &errorText, int status = 200);
    static Reply raw(const QByteArray &body, const QByteArray &contentType, int status = 200);
    static Reply stall();
    static Reply drop();
    // Announces the whole body's length but sends only its first half, then closes.
    static Reply truncated(const QByteArray &body);
    // Announces `length` bytes but sends only `body`, then closes.
    static Reply cutOff(const QByteArray &body, qint64 length);
    // Sends the body one byte every `intervalMs`, never silent long enough for a time-out.
    static Reply drip(const QByteArray &body, int intervalMs);
    // A whole body whose end is only the connection closing (no length in the head).
    static Reply unannounced(const QByteArray &body);
    // A redirect (301, 302, 303, 307, 308) to location, a path or a whole URL.
    static Reply redirect(int status, const QByteArray &location);
    // answer, held: the request is recorded and its connection kept, unanswered, until
    // releaseHeld().
    static Reply held(Reply answer);

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    // Listens on 127.0.0.1; false when no port could be had.
    bool start();
    // "http://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;

    // The reply for a path (e.g. "/v2/scanImage"); other paths get the default reply.
    void setReply(const QByteArray &path, const Reply &reply);
    void setDefaultReply(const Reply &reply);

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Requests whose answer is held, not released yet.
    int heldCount() const;
    // Sends each held request its answer, leaving the connection open: the client closes
    // it once it has read the answer (or has closed it already, having given up).
    void releaseHeld();
    // Held requests, released or not, whose connection the client has not closed yet.
    int heldOpen() const;
    // Whether every connection made to it has closed: none open, none waiting in the
    // system to be accepted. What a client sent on one has been read by then.
    bool allConnectionsClosed();

signals:
    void requestReceived(const QByteArray &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void send(QTcpSocket *socket, const Reply &reply);

    struct Held
    {
        QPointer<QTcpSocket> socket;
        Reply answer;
        bool released = false;
    };

    QTcpServer m_server;
    QList<Held> m_held;
    QHash<QByteArray, Reply> m_replies;
    Reply m_default;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

Q_DECLARE_METATYPE(FakeBackend::Reply)
