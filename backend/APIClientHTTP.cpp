#include "backend/APIClientHTTP.h"

#include "backend/BackendLog.h"
#include "platform/AppSettings.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>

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

void printBody(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        qCInfo(lcBackend).noquote() << QStringLiteral("<body is not UTF-8>");
    else
        qCInfo(lcBackend).noquote() << text;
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
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        // A redirect must not carry the key to another origin.
        m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return m_network.get();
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

    QNetworkReply *reply = network()->sendCustomRequest(request, rawValue(method).toLatin1(), body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, deliver] {
        reply->deleteLater();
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
        const QByteArray answer = reply->readAll();
        printBody(answer);
        deliver({ Transfer::Outcome::answered, answer });
    });
}
