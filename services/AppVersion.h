#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The installed app's version texts, read from its information dictionary (the build's
// version and build number); the empty text when a value is missing or not text.
class AppVersion
{
public:
    AppVersion() = delete;

    // The text under key, or "" when there is no dictionary, no such key or the value is
    // not text. Read anew on every call.
    static QString infoValue(const QString &key);
    // "CFBundleShortVersionString", e.g. "1.1.6".
    static QString shortVersion();
    // "CFBundleVersion", e.g. "17".
    static QString buildNumber();

    // The dictionary built into the program: the two keys above from the build's
    // version and build number.
    static QVariantMap builtInInfo();
    // Replaces the dictionary (nullopt: no dictionary at all); for tests and previews.
    // Call resetInfo() to go back to the built-in one.
    static void overrideInfo(std::optional<QVariantMap> info);
    static void resetInfo();
};
