#include "backend/APIClientHTTP.h"

#include "backend/BackendLog.h"
#include "platform/AppSettings.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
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

// An answer holds what the user ate (food names, calories): of it only the route it
// answered, its status and its size are printed.
void printAnswer(const QString &route, int status, qsizetype bytes)
{
    qCInfo(lcBackend).noquote()
        << QStringLiteral("Answer from %1: HTTP %2, %3 bytes").arg(route).arg(status).arg(bytes);
}

// The redirects a request follows, at most.
constexpr int kMaximumRedirects = 5;

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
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

// One request and the redirects it follows, on a network manager of its own.
struct Exchange
{
    QNetworkAccessManager *manager = nullptr;
    QByteArray method;
    QByteArray body;
    QByteArray authorization;
    QString route; // the path asked for, which the log names
    std::chrono::milliseconds silence { 0 };
    qint64 cap = 0;
    int redirectsLeft = kMaximumRedirects;
    QPointer<QNetworkReply> reply; // the one in flight
    QTimer *deadline = nullptr;
    APIClient::TransferHandler deliver;
};

using Transfer = APIClient::Transfer;

void post(const std::shared_ptr<Exchange> &exchange, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(exchange->silence.count()));
    // Redirects are followed here, where their origin and method are checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Authorization", exchange->authorization);
    QNetworkReply *reply = nullptr;
    if (exchange->method == "GET") {
        reply = exchange->manager->get(request);
    } else {
        request.setRawHeader("Content-Type", "application/json");
        request.setHeader(QNetworkRequest::ContentLengthHeader, exchange->body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *upload = new OneShotBody(exchange->body, exchange->manager);
        reply = exchange->manager->sendCustomRequest(request, exchange->method, upload);
    }
    exchange->reply = reply;

    // Why the exchange was cut short here, if it was.
    struct State
    {
        bool tooLarge = false;
        QByteArray answer;
    };
    auto state = std::make_shared<State>();
    const qint64 cap = exchange->cap;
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

    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, exchange, state, cap, url] {
        const auto end = [exchange](const Transfer &transfer) {
            exchange->deadline->stop();
            exchange->manager->deleteLater();
            exchange->deliver(transfer);
        };
        if (state->tooLarge) {
            end({ Transfer::Outcome::invalidDataFormat, {} });
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        if (error != QNetworkReply::NoError && !(status.isValid() && isHttpStatusError(error))) {
            end({ Transfer::Outcome::network, {} });
            return;
        }
        if (!status.isValid()) {
            end({ Transfer::Outcome::responseFetchError, {} });
            return;
        }
        const int code = status.toInt();
        // A redirect without a Location, or with one that does not parse, names no target:
        // resolved, it would be this very URL, and following it would send the analysis
        // again. It is not followed; its body is read as any other answer's.
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!target.isEmpty() && target.isValid() && code >= 301 && code <= 308 && code != 304 && code != 305
            && code != 306) {
            // The backend moved: followed to the same origin only, so the key never goes
            // elsewhere. 307 and 308 keep the method and the body; 301, 302 and 303 turn
            // into a GET without a body, as browsers and the platform's client do.
            const QUrl next = url.resolved(target);
            if (!sameOrigin(url, next) || exchange->redirectsLeft-- <= 0) {
                qCInfo(lcBackend).noquote()
                    << QStringLiteral("Redirect from %1 refused (HTTP %2)").arg(exchange->route).arg(code);
                end({ Transfer::Outcome::responseFetchError, {} });
                return;
            }
            if (code != 307 && code != 308) {
                exchange->method = "GET";
                exchange->body.clear();
            }
            post(exchange, next);
            return;
        }
        QByteArray answer = std::move(state->answer);
        if (answer.size() + reply->bytesAvailable() > cap) {
            end({ Transfer::Outcome::invalidDataFormat, {} });
            return;
        }
        answer += reply->readAll();
        printAnswer(exchange->route, code, answer.size());
        end({ Transfer::Outcome::answered, answer });
    });
}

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

QString APIClientHTTP::notSetUp(const QString &baseURL, const QUrl &endpoint, const QString &apiKey)
{
    if (baseURL.trimmed().isEmpty())
        return QStringLiteral("No analysis server is set up.");
    if (!endpoint.isValid())
        return QStringLiteral("The analysis server's address is not a usable https address.");
    if (apiKey.isEmpty())
        return QStringLiteral("The analysis server's API key is missing (backendApiKey).");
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
    return new QNetworkAccessManager(&m_deliveries);
}

void APIClientHTTP::send(const QString &path, HTTPMethod method, const std::optional<QJsonObject> &input,
    QObject *context, TransferHandler done)
{
    QPointer<QObject> guard(context);
    auto deliver = [guard, done](const Transfer &transfer) {
        if (guard)
            done(transfer);
    };
    auto deliverLater
        = [context, deliver, self = &m_deliveries](Transfer::Outcome outcome, QString reason = {}) {
              // Outcomes are always delivered asynchronously, as a network answer would be.
              QMetaObject::invokeMethod(
                  context ? context : self,
                  [deliver, outcome, reason] {
                      deliver({ outcome, {}, reason });
                  },
                  Qt::QueuedConnection);
          };

    const QUrl url = endpoint(m_baseURL, path);
    if (const QString reason = notSetUp(m_baseURL, url, m_apiKey); !reason.isEmpty()) {
        // Said where the user looks and in the log, naming the setting, never its value.
        qCWarning(lcBackend).noquote() << QStringLiteral("Request to %1 not sent: %2").arg(path, reason);
        deliverLater(Transfer::Outcome::responseFetchError, reason);
        return;
    }
    if (!input) {
        deliverLater(Transfer::Outcome::invalidDataFormat);
        return;
    }

    QJsonObject envelope { { QStringLiteral("data"), *input }, { QStringLiteral("apiKey"), m_apiKey } };
    const UserInfo identity = m_userInfo ? m_userInfo->getUserInfo() : UserInfo {};
    envelope.insert(QStringLiteral("userInfo"), identity.toJson());

    auto exchange = std::make_shared<Exchange>();
    exchange->manager = network();
    exchange->method = rawValue(method).toLatin1();
    exchange->body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    exchange->authorization = "Bearer " + m_apiKey.toUtf8();
    exchange->route = path;
    exchange->silence = m_timeout;
    exchange->cap = m_maximumAnswerSize;
    exchange->deliver = deliver;
    // The silence time-out does not end an answer that trickles in: bound the whole
    // exchange, redirects included.
    exchange->deadline = new QTimer(exchange->manager);
    exchange->deadline->setSingleShot(true);
    QObject::connect(
        exchange->deadline, &QTimer::timeout, exchange->manager, [weak = std::weak_ptr(exchange)] {
            if (const auto x = weak.lock(); x && x->reply)
                x->reply->abort();
        });
    exchange->deadline->start(m_overallTimeout);
    // Nobody is left to hear the answer once the context goes (the account it was sent
    // for ended): the exchange ends then, instead of holding its connection to the end.
    if (context)
        QObject::connect(context, &QObject::destroyed, exchange->manager, [weak = std::weak_ptr(exchange)] {
            if (const auto x = weak.lock(); x && x->reply)
                x->reply->abort();
        });
    post(exchange, url);
}
