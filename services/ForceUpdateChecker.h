#pragma once

#include <QString>

#include <optional>

class RemoteConfigClient;

// Tells whether the installed version is at least the one published in the remote
// configuration under "force_update_current_version".
class ForceUpdateChecker
{
public:
    // The remote configuration outlives every fetch started here.
    explicit ForceUpdateChecker(RemoteConfigClient &remoteConfig);

    // Registers the defaults and starts a fetch that activates the fetched values when it
    // succeeds; returns at once, so a check made right after compares against the values
    // active before.
    void fetchConfig() const;
    // Compares "shortVersion(buildNumber)" with the active remote text and logs both.
    bool isUpToDate() const;
    // The comparison itself: false only when local is older than remote. A remote text
    // that is not a version (empty included) never asks for an update.
    static bool isUpToDate(const QString &local, const QString &remote);

    // Orders two version texts like "1.1.10(17)" by their numbers, part by part: the
    // dotted version first (missing parts count as 0, so 1.1 equals 1.1.0), then the
    // build number in brackets (missing counts as 0). Negative, zero or positive like a
    // three-way comparison; nullopt when either text is not of that form.
    static std::optional<int> compareVersions(const QString &a, const QString &b);

    static constexpr const char *versionKey = "force_update_current_version";
    static constexpr const char *storeUrlKey = "force_update_store_url";
    static constexpr const char *defaultVersion = "1.1.6(17)";

private:
    RemoteConfigClient *m_remoteConfig;
};
