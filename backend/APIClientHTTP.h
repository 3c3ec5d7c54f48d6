#pragma once

#include "backend/APIClient.h"
#include "backend/UserInfo.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

// The HTTP client of the makers' backend: posts the JSON envelope (input, identity, API
// key) with a bearer key, waits at most the transfer time-out without progress, and hands
// back the body. Neither the key nor an answer's body is printed: of an answer, its route,
// status and size. A request is sent at most once: a dropped connection is a network
// failure, not a re-send. A redirect is followed only to the same origin (307 and 308
// with the same method and body); one to another origin ends the request unsent, and
// one without a usable Location is an answer like any other, read by its body.
class APIClientHTTP : public APIClient
{
public:
    APIClientHTTP(std::shared_ptr<const UserInfoServiceProtocol> userInfo, QString baseURL, QString apiKey);
    ~APIClientHTTP() override;

    void send(const QString &path, HTTPMethod method, const std::optional<QJsonObject> &input,
        QObject *context, TransferHandler done) override;

    // Longest time the exchange may go without progress (60 s unless a test shortens it).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // Longest time a whole exchange may take, however steadily bytes arrive; past it the
    // request ends as a network failure (2 minutes unless a test shortens it).
    void setOverallTimeout(std::chrono::milliseconds timeout) { m_overallTimeout = timeout; }
    // Largest answer body accepted; a longer one is refused as an invalid answer without
    // being kept (4 MiB unless a test lowers it).
    void setMaximumAnswerSize(qint64 bytes) { m_maximumAnswerSize = bytes; }

    const QString &baseURL() const { return m_baseURL; }

    // The URL a route path is sent to, or an invalid URL when none may be used: the text
    // must parse, name a host, and use https (plain http only for this machine's loopback,
    // so the key never crosses a network in the clear).
    static QUrl endpoint(const QString &baseURL, const QString &path);
    // Why no request can be sent to that endpoint, in words for the user (no server set
    // up, an address that cannot be used, no API key); empty when one can. Names the
    // setting, never its value.
    static QString notSetUp(const QString &baseURL, const QUrl &endpoint, const QString &apiKey);

    // The backend of this build, from the deployment settings: "backendTestBaseUrl" for a
    // development build, "backendBaseUrl" for every other; the key from "backendApiKey".
    static QString configuredBaseURL();
    static QString configuredApiKey();
    // A client configured from the settings that sends userInfo's identity.
    static std::shared_ptr<APIClientHTTP> fromSettings(
        std::shared_ptr<const UserInfoServiceProtocol> userInfo);

private:
    // A fresh manager for one request, owned by this client until the request ends.
    QNetworkAccessManager *network();

    std::shared_ptr<const UserInfoServiceProtocol> m_userInfo;
    QString m_baseURL;
    QString m_apiKey;
    std::chrono::milliseconds m_timeout { 60000 };
    std::chrono::milliseconds m_overallTimeout { 120000 };
    qint64 m_maximumAnswerSize = 4 * 1024 * 1024;
    QObject m_deliveries; // carries outcomes known before sending when the caller gave no context
};
