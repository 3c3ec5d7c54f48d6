#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class AttributionClient;
class SignInProviderFlow;
class UrlOpener;

// Passes incoming URLs and universal links to install attribution and to the Google
// sign-in flow it was given.
class AppDelegate
{
public:
    AppDelegate(AttributionClient &attribution, SignInProviderFlow &signIn)
        : m_attribution(attribution)
        , m_signIn(signIn)
    {
    }

    // True when the sign-in flow handled the URL.
    bool open(const QUrl &url);
    // Universal links: true for a web-browsing activity (even without a URL), false otherwise.
    bool continueUserActivity(const QString &activityType, const std::optional<QUrl> &webpageUrl);

    static constexpr const char *browsingWebActivityType = "NSUserActivityTypeBrowsingWeb";
    // What an incoming URL looks like in the console: scheme and host only, since
    // sign-in callbacks carry codes and tokens in the rest.
    static QString printable(const QUrl &url);

private:
    void passToAttribution(const QUrl &url);

    AttributionClient &m_attribution;
    SignInProviderFlow &m_signIn;
};

// Handles the app's home-screen quick action (the desktop file's "Send feedback").
class QuickActionsManager
{
public:
    explicit QuickActionsManager(UrlOpener &opener)
        : m_opener(opener)
    {
    }

    // False when the action could not be carried out (no support address is configured,
    // or no mail client took the draft).
    bool handle(const QString &shortcutType);

    static constexpr const char *feedbackShortcutType = "com.ostrel.Brivo.feedbackshortcut";

private:
    UrlOpener &m_opener;
};
