#pragma once

#include "model/RawValue.h"

#include <QString>

// The environment a build is made for; fixed when the program is built.
enum class EnvironmentType { demo, development, creator, production };

QString rawValue(EnvironmentType value);
// Exactly "demo", "development", "creator" or "production" (case-sensitive); anything else is none.
template<> std::optional<EnvironmentType> fromRaw<EnvironmentType>(const QString &raw);

// Build constants: the environment and the app-group identifier that names the shared
// key-value suite and the shared store container.
class AppConfig
{
public:
    AppConfig() = delete;

    // The environment of this build (the BRIVO_ENVIRONMENT build option, production by default).
    static EnvironmentType environment();
    // "group.com.ostrel.BrivoDev" in a development build, "group.com.ostrel.Brivo" otherwise.
    static QString appGroupIdentifier();
    // The identifier a build of the given environment uses.
    static QString appGroupIdentifier(EnvironmentType environment);
};
