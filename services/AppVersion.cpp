/*
 * Looks version texts up in a dictionary chosen afresh on each read: the one made from the build
 * macros, or a replacement held in one process-wide static that all callers share.
 */
#include "services/AppVersion.h"

namespace {
struct InfoOverride
{
    // Separates "nothing replaced" from "replaced by no dictionary": info is nullopt in both
    // cases.
    bool active = false;
    std::optional<QVariantMap> info;
};

InfoOverride &infoOverride()
{
    static InfoOverride value;
    return value;
}
} // namespace

QVariantMap AppVersion::builtInInfo()
{
    return QVariantMap { { QStringLiteral("CFBundleShortVersionString"), QStringLiteral(BRIVO_VERSION) },
        { QStringLiteral("CFBundleVersion"), QStringLiteral(BRIVO_BUILD_NUMBER) } };
}

void AppVersion::overrideInfo(std::optional<QVariantMap> info)
{
    infoOverride() = InfoOverride { true, std::move(info) };
}

void AppVersion::resetInfo()
{
    infoOverride() = InfoOverride {};
}

QString AppVersion::infoValue(const QString &key)
{
    const InfoOverride &current = infoOverride();
    const std::optional<QVariantMap> info = current.active ? current.info : builtInInfo();
    if (!info)
        return {};
    const auto it = info->constFind(key);
    // The type is tested, not converted: a number 17 under the key reads as "", not "17".
    if (it == info->constEnd() || it->typeId() != QMetaType::QString)
        return {};
    return it->toString();
}

QString AppVersion::shortVersion()
{
    return infoValue(QStringLiteral("CFBundleShortVersionString"));
}

QString AppVersion::buildNumber()
{
    return infoValue(QStringLiteral("CFBundleVersion"));
}
