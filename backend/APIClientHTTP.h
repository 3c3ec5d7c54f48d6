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
// back the body. The key is never printed.
class APIClientHTTP : public APIClient
{
public:
    APIClientHTTP(std::shared_ptr<const UserInfoServiceProtocol> userInfo, QString baseURL, QString apiKey);
    ~APIClientHTTP() override;

    void send(const QString &path, HTTPMethod method, const std::optional<QJsonObject> &input,
        QObject *context, TransferHandler done) override;

    // Longest time the exchange may go without progress (60 s unless a test shortens it).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    const QString &baseURL() const { return m_baseURL; }

    // The URL a route path is sent to, or an invalid URL when none may be used: the text
    // must parse, name a host, and use https (plain http only for this machine's loopback,
    // so the key never crosses a network in the clear).
    static QUrl endpoint(const QString &baseURL, const QString &path);

    // The backend of this build, from the deployment settings: "backendTestBaseUrl" for a
    // development build, "backendBaseUrl" for every other; the key from "backendApiKey".
    static QString configuredBaseURL();
    static QString configuredApiKey();
    // A client configured from the settings that sends userInfo's identity.
    static std::shared_ptr<APIClientHTTP> fromSettings(
        std::shared_ptr<const UserInfoServiceProtocol> userInfo);

private:
    QNetworkAccessManager *network();

    std::shared_ptr<const UserInfoServiceProtocol> m_userInfo;
    QString m_baseURL;
    QString m_apiKey;
    std::chrono::milliseconds m_timeout { 60000 };
    std::unique_ptr<QNetworkAccessManager> m_network;
    QObject m_deliveries; // carries outcomes known before sending when the caller gave no context
};
