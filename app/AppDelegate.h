#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Passes incoming URLs and universal links to install attribution and to the Google
// sign-in flow.
class AppDelegate
{
public:
    AppDelegate() = delete;

    // True when the sign-in flow handled the URL.
    static bool open(const QUrl &url);
    // Universal links: true for a web-browsing activity (even without a URL), false otherwise.
    static bool continueUserActivity(const QString &activityType, const std::optional<QUrl> &webpageUrl);

    static constexpr const char *browsingWebActivityType = "NSUserActivityTypeBrowsingWeb";
    // What an incoming URL looks like in the console: scheme and host only, since
    // sign-in callbacks carry codes and tokens in the rest.
    static QString printable(const QUrl &url);
};

// Handles the app's home-screen quick action (the desktop file's "Send feedback").
class QuickActionsManager
{
public:
    static QuickActionsManager &shared();
    void handle(const QString &shortcutType);

    static constexpr const char *feedbackShortcutType = "com.ostrel.Brivo.feedbackshortcut";
};
