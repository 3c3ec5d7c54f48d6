/*
 * Links that reach the app are printed in short form and offered to attribution; open() then also
 * asks the sign-in flow, whose answer alone becomes its result. A web activity never reaches
 * sign-in. The quick action turns a configured address into a mailto link for the opener.
 */
#include "app/AppDelegate.h"

#include "platform/AppSettings.h"
#include "platform/AttributionClient.h"
#include "platform/AuthClient.h"
#include "platform/ConsoleLine.h"
#include "platform/UrlOpener.h"

#include <QTextStream>

void AppDelegate::passToAttribution(const QUrl &url)
{
    // QUrl counts relative references as valid, so the scheme is tested too: "path/page" is valid
    // but is not passed on.
    if (url.isValid() && !url.scheme().isEmpty())
        m_attribution.processDeepLink(url);
}

QString AppDelegate::printable(const QUrl &url)
{
    if (url.scheme().isEmpty())
        return QStringLiteral("(no scheme)");
    return url.scheme() + QStringLiteral("://") + url.host();
}

bool AppDelegate::open(const QUrl &url)
{
    printLine(QStringLiteral("Link received: ") + printable(url));
    passToAttribution(url);
    return m_signIn.handleUrl(url);
}

bool AppDelegate::continueUserActivity(const QString &activityType, const std::optional<QUrl> &webpageUrl)
{
    if (activityType != QLatin1String(browsingWebActivityType))
        return false;
    printLine(QStringLiteral("Web link received: ")
        + (webpageUrl ? printable(*webpageUrl) : QStringLiteral("none")));
    if (webpageUrl)
        passToAttribution(*webpageUrl);
    return true;
}

bool QuickActionsManager::handle(const QString &shortcutType)
{
    printLine(QStringLiteral("Shortcut item: ") + shortcutType);
    if (shortcutType != QLatin1String(feedbackShortcutType))
        return false;
    printLine(QStringLiteral("Opening feedback"));
    const QString address = AppSettings::value(QStringLiteral("supportEmail")).trimmed();
    const QUrl mail(QStringLiteral("mailto:") + address);
    // The address is tested by itself because a bare "mailto:" still parses as a valid URL.
    if (address.isEmpty() || !mail.isValid())
        return false;
    return m_opener.openUrl(mail);
}
