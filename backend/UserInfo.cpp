/*
 * Turns the caller's identity into a JSON object and back, and gathers a fresh one from the app
 * version, the signed-in user and the build environment. Writing skips unset fields, and reading
 * treats a missing or null key as unset.
 */
#include "backend/UserInfo.h"

#include "platform/AuthClient.h"
#include "services/AppVersion.h"

QJsonObject UserInfo::toJson() const
{
    QJsonObject o;
    if (version)
        o.insert(QStringLiteral("version"), *version);
    if (email)
        o.insert(QStringLiteral("email"), *email);
    if (userId)
        o.insert(QStringLiteral("userId"), *userId);
    if (environment)
        o.insert(QStringLiteral("environment"), rawValue(*environment));
    return o;
}

std::optional<UserInfo> UserInfo::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    UserInfo info;
    // Returns false only for a present value that is not a string. A missing or null key succeeds
    // and leaves out unset.
    auto readText = [&o](const char *key, std::optional<QString> &out) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isString())
            return false;
        out = v.toString();
        return true;
    };
    if (!readText("version", info.version) || !readText("email", info.email)
        || !readText("userId", info.userId))
        return std::nullopt;
    std::optional<QString> environment;
    if (!readText("environment", environment))
        return std::nullopt;
    // Text that fromRaw cannot map fails the whole decoding instead of passing as an unset
    // environment.
    if (environment) {
        info.environment = fromRaw<EnvironmentType>(*environment);
        if (!info.environment)
            return std::nullopt;
    }
    return info;
}

UserInfo UserInfoService::getUserInfo() const
{
    UserInfo info;
    info.version = AppVersion::shortVersion();
    if (const auto user = m_auth.currentUser()) {
        info.userId = user->uid;
        // An empty address stays unset, so toJson leaves the key out.
        if (user->email && !user->email->isEmpty())
            info.email = user->email;
    }
    info.environment = AppConfig::environment();
    return info;
}
