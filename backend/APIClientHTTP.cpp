#include "backend/APIClientHTTP.h"

#include "backend/BackendLog.h"
#include "platform/AppSettings.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <cstring>

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Transport failures, as opposed to an HTTP answer with an error status (which still
// carries a body to decode).
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || error == QNetworkReply::ProtocolInvalidOperationError
        || (code >= 401 && code <= 499);
}

// At most this many characters of an answer are printed.
constexpr qsizetype kPrintedPrefix = 512;

void printBody(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        qCInfo(lcBackend).noquote() << QStringLiteral("<body is not UTF-8>");
    else if (text.size() <= kPrintedPrefix)
        qCInfo(lcBackend).noquote() << text;
    else
        qCInfo(lcBackend).noquote() << text.left(kPrintedPrefix)
                                    << QStringLiteral("… (%1 bytes in all)").arg(body.size());
}

// The request body, readable once. A transport that could rewind it would send it again
// by itself after a dropped connection; an analysis must reach the backend at most once,
// so a failed connection must end the request instead.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray bytes, QObject *parent)
        : QIODevice(parent)
        , m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

} // namespace

QString rawValue(HTTPMethod method)
{
    switch (method) {
    case HTTPMethod::get:
        return QStringLiteral("GET");
    case HTTPMethod::post:
        return QStringLiteral("POST");
    case HTTPMethod::put:
        return QStringLiteral("PUT");
    case HTTPMethod::delete_:
        break;
    }
    return QStringLiteral("DELETE");
}

APIClientHTTP::APIClientHTTP(
    std::shared_ptr<const UserInfoServiceProtocol> userInfo, QString baseURL, QString apiKey)
    : m_userInfo(std::move(userInfo))
    , m_baseURL(std::move(baseURL))
    , m_apiKey(std::move(apiKey))
{
}

APIClientHTTP::~APIClientHTTP() = default;

QUrl APIClientHTTP::endpoint(const QString &baseURL, const QString &path)
{
    const QUrl url(baseURL + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return url;
    return {};
}

QString APIClientHTTP::configuredBaseURL()
{
    const bool development = rawValue(AppConfig::environment()) == QLatin1String("development");
    return AppSettings::value(
        development ? QStringLiteral("backendTestBaseUrl") : QStringLiteral("backendBaseUrl"));
}

QString APIClientHTTP::configuredApiKey()
{
    return AppSettings::value(QStringLiteral("backendApiKey"));
}

std::shared_ptr<APIClientHTTP> APIClientHTTP::fromSettings(
    std::shared_ptr<const UserInfoServiceProtocol> userInfo)
{
    return std::make_shared<APIClientHTTP>(std::move(userInfo), configuredBaseURL(), configuredApiKey());
}

QNetworkAccessManager *APIClientHTTP::network()
{
    // Each request has a manager, and so connections, of its own: a transport that fails
    // one connection also fails every request queued behind it, so sharing one would let
    // one broken answer fail other analyses in flight. The manager goes with its request
    // (or with this client).
    auto *manager = new QNetworkAccessManager(&m_deliveries);
    // A redirect must not carry the key to another origin.
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    return manager;
}

void APIClientHTTP::send(const QString &path, HTTPMethod method, const std::optional<QJsonObject> &input,
    QObject *context, TransferHandler done)
{
    QPointer<QObject> guard(context);
    auto deliver = [guard, done](const Transfer &transfer) {
        if (guard)
            done(transfer);
    };
    auto deliverLater = [context, deliver, self = &m_deliveries](Transfer::Outcome outcome) {
        // Outcomes are always delivered asynchronously, as a network answer would be.
        QMetaObject::invokeMethod(
            context ? context : self,
            [deliver, outcome] {
                deliver({ outcome, {} });
            },
            Qt::QueuedConnection);
    };

    const QUrl url = endpoint(m_baseURL, path);
    if (!url.isValid() || m_apiKey.isEmpty()) {
        deliverLater(Transfer::Outcome::responseFetchError);
        return;
    }
    if (!input) {
        deliverLater(Transfer::Outcome::invalidDataFormat);
        return;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    request.setRawHeader("Authorization", "Bearer " + m_apiKey.toUtf8());
    request.setRawHeader("Content-Type", "application/json");

    QJsonObject envelope { { QStringLiteral("data"), *input }, { QStringLiteral("apiKey"), m_apiKey } };
    const UserInfo identity = m_userInfo ? m_userInfo->getUserInfo() : UserInfo {};
    envelope.insert(QStringLiteral("userInfo"), identity.toJson());
    const QByteArray body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);

    QNetworkAccessManager *manager = network();
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *upload = new OneShotBody(body, manager);
    QNetworkReply *reply = manager->sendCustomRequest(request, rawValue(method).toLatin1(), upload);

    // Why the exchange was cut short here, if it was.
    struct State
    {
        bool tooLarge = false;
        QByteArray answer;
    };
    auto state = std::make_shared<State>();
    const qint64 cap = m_maximumAnswerSize;
    auto refuse = [reply, state] {
        if (state->tooLarge)
            return;
        state->tooLarge = true;
        state->answer.clear();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, cap, refuse] {
        if (state->tooLarge)
            return;
        if (state->answer.size() + reply->bytesAvailable() > cap) {
            refuse();
            return;
        }
        state->answer += reply->readAll();
    });
    // The silence time-out does not end an answer that trickles in: bound the whole exchange.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
    deadline->start(m_overallTimeout);

    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, manager, deliver, state, cap, deadline] {
        deadline->stop();
        manager->deleteLater();
        if (state->tooLarge) {
            deliver({ Transfer::Outcome::invalidDataFormat, {} });
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        if (error != QNetworkReply::NoError && !(status.isValid() && isHttpStatusError(error))) {
            deliver({ Transfer::Outcome::network, {} });
            return;
        }
        if (!status.isValid()) {
            deliver({ Transfer::Outcome::responseFetchError, {} });
            return;
        }
        QByteArray answer = std::move(state->answer);
        if (answer.size() + reply->bytesAvailable() > cap) {
            deliver({ Transfer::Outcome::invalidDataFormat, {} });
            return;
        }
        answer += reply->readAll();
        printBody(answer);
        deliver({ Transfer::Outcome::answered, answer });
    });
}
