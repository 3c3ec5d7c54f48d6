/*
 * Fixes the app's environment at build time and derives from it the app group it uses. The build's
 * text is checked by the compiler, turned into an EnvironmentType once, and then served from a
 * static.
 */
#include "services/AppConfig.h"

#include <string_view>

#ifndef BRIVO_ENVIRONMENT
#define BRIVO_ENVIRONMENT "production"
#endif

namespace {

constexpr std::string_view kBuildEnvironment = BRIVO_ENVIRONMENT;

constexpr bool isKnownEnvironment(std::string_view text)
{
    return text == "demo" || text == "development" || text == "creator" || text == "production";
}
// A misspelt name stops the build here; without this check, environment() would quietly fall back
// to production.
static_assert(isKnownEnvironment(kBuildEnvironment),
    "BRIVO_ENVIRONMENT must be demo, development, creator or production");

} // namespace

QString rawValue(EnvironmentType value)
{
    switch (value) {
    case EnvironmentType::demo:
        return QStringLiteral("demo");
    case EnvironmentType::development:
        return QStringLiteral("development");
    case EnvironmentType::creator:
        return QStringLiteral("creator");
    case EnvironmentType::production:
        // Production leaves the switch for the shared return below, which also gives a value
        // outside the enumerators a name.
        break;
    }
    return QStringLiteral("production");
}

template<> std::optional<EnvironmentType> fromRaw<EnvironmentType>(const QString &raw)
{
    // Searching through rawValue keeps the names in one place. The match is exact, so "Demo" gives
    // nullopt.
    for (EnvironmentType type : { EnvironmentType::demo, EnvironmentType::development,
             EnvironmentType::creator, EnvironmentType::production }) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

EnvironmentType AppConfig::environment()
{
    static const EnvironmentType environment = fromRaw<EnvironmentType>(
        QString::fromLatin1(kBuildEnvironment.data(), qsizetype(kBuildEnvironment.size())))
                                                   .value_or(EnvironmentType::production);
    return environment;
}

QString AppConfig::appGroupIdentifier()
{
    return appGroupIdentifier(environment());
}

QString AppConfig::appGroupIdentifier(EnvironmentType environment)
{
    // Only development has a group of its own; demo and creator share the one of production.
    return environment == EnvironmentType::development ? QStringLiteral("group.com.ostrel.BrivoDev")
                                                       : QStringLiteral("group.com.ostrel.Brivo");
}
