/*
 * Decides whether the running version is old by parsing it and a remotely published text into
 * numbers. fetchConfig() and isUpToDate() meet only in the remote configuration client: the first
 * activates new values when its callback runs, the second reads the text active at that moment. A
 * text that does not parse, on either side, counts as up to date.
 */
#include "services/ForceUpdateChecker.h"

#include "platform/AppSettings.h"
#include "platform/RemoteConfigClient.h"
#include "services/AppVersion.h"
#include "services/ServicesLog.h"

#include <QRegularExpression>

namespace {
struct VersionNumbers
{
    // The dotted numbers in reading order, so "1.1.10(17)" gives 1, 1, 10 and build 17; empty when
    // the text has no dotted part.
    QList<qulonglong> parts;
    qulonglong build = 0;
};

std::optional<VersionNumbers> parseVersion(const QString &text)
{
    // Empty parts are allowed: a build without a version or build number reads "()".
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d+(?:\.\d+)*)?\s*(?:\((\d*)\))?\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    VersionNumbers numbers;
    bool ok = true;
    const QString dotted = match.captured(1);
    if (!dotted.isEmpty()) {
        for (const QString &part : dotted.split(QLatin1Char('.'))) {
            // The pattern admits digits of any length, so a number too big for 64 bits is caught
            // here and makes the whole text unreadable.
            numbers.parts.append(part.toULongLong(&ok));
            if (!ok)
                return std::nullopt; // more digits than fit
        }
    }
    const QString build = match.captured(2);
    // Both "1.1" and "1.1()" leave the build at 0.
    if (!build.isEmpty()) {
        numbers.build = build.toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}

// Compares instead of subtracting, as a difference of unsigned numbers would wrap round when a is
// smaller.
template<class T> int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

ForceUpdateChecker::ForceUpdateChecker(RemoteConfigClient &remoteConfig)
    : m_remoteConfig(&remoteConfig)
{
}

void ForceUpdateChecker::fetchConfig() const
{
    // The callback captures the client and not this object, so the checker may be gone when the
    // fetch ends.
    RemoteConfigClient *config = m_remoteConfig;
    config->setDefaults(QVariantMap {
        { QString::fromLatin1(versionKey), QString::fromLatin1(defaultVersion) },
        { QString::fromLatin1(storeUrlKey), AppSettings::value(QStringLiteral("appStoreUrl")) },
    });
    config->fetch(std::chrono::seconds(0),
        [config](RemoteConfigClient::FetchStatus status, const std::optional<QString> &error) {
            if (status == RemoteConfigClient::FetchStatus::Success) {
                config->activate();
                return;
            }
            qCInfo(lcServices).noquote()
                << QStringLiteral("Error: ") + error.value_or(QStringLiteral("No error available."));
        });
}

bool ForceUpdateChecker::isUpToDate() const
{
    const QString remote = m_remoteConfig->stringValue(QString::fromLatin1(versionKey));
    const QString local
        = AppVersion::shortVersion() + QLatin1Char('(') + AppVersion::buildNumber() + QLatin1Char(')');
    qCInfo(lcServices).noquote() << local;
    qCInfo(lcServices).noquote() << remote;
    return isUpToDate(local, remote);
}

bool ForceUpdateChecker::isUpToDate(const QString &local, const QString &remote)
{
    if (local == remote)
        return true;
    const std::optional<int> order = compareVersions(local, remote);
    return !order || *order >= 0;
}

std::optional<int> ForceUpdateChecker::compareVersions(const QString &a, const QString &b)
{
    const auto left = parseVersion(a);
    const auto right = parseVersion(b);
    if (!left || !right)
        return std::nullopt;
    const qsizetype count = std::max(left->parts.size(), right->parts.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Numbers are compared, not characters: 1.1.10 is newer than 1.1.6. The default of 0 pads
        // the shorter list, and the first difference decides, whatever the build numbers are.
        const int order = threeWay(left->parts.value(i, 0), right->parts.value(i, 0));
        if (order != 0)
            return order;
    }
    return threeWay(left->build, right->build);
}
