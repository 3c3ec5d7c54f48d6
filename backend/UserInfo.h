#pragma once

#include "services/AppConfig.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The caller's identity sent with every backend request; absent fields are left out.
struct UserInfo
{
    std::optional<QString> version;
    std::optional<QString> email;
    std::optional<QString> userId;
    std::optional<EnvironmentType> environment;

    QJsonObject toJson() const;
    // Each key optional; a present key of the wrong type fails.
    static std::optional<UserInfo> fromJson(const QJsonValue &value);

    bool operator==(const UserInfo &) const = default;
};

// The role of whatever supplies the caller's identity.
class UserInfoServiceProtocol
{
public:
    virtual ~UserInfoServiceProtocol() = default;
    virtual UserInfo getUserInfo() const = 0;
};

class AuthClient;

// Builds the identity from the app version, the authentication client's current user and
// the build environment, read fresh on every call so a sign-in between two requests shows
// in the second.
class UserInfoService : public UserInfoServiceProtocol
{
public:
    // auth: not owned; outlives the service.
    explicit UserInfoService(const AuthClient &auth)
        : m_auth(auth)
    {
    }
    UserInfo getUserInfo() const override;

private:
    const AuthClient &m_auth;
};
