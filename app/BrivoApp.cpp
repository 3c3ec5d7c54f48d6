/*
 * Start-up sets up analytics and then attribution, and widget links become changes on the camera
 * view model. A link as text goes from openUrlAction() to the text overload of handleOpenURL(),
 * which checks the written scheme, and on to the QUrl overload, which picks the action by the last
 * path component. The functions are static and keep no state of their own; what they change lives
 * in the shared clients and the objects passed in.
 */
#include "app/BrivoApp.h"

#include "capture/CameraOpenStatusViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppSettings.h"
#include "platform/AttributionClient.h"
#include "platform/ConsoleLine.h"
#include "services/AttributionSystemDelegate.h"
#include "services/Preferences.h"

#include <QTextStream>

void BrivoApp::startServices(AdjustSystemDelegate &attributionDelegate)
{
    // The project token is a deployment setting; the client keeps it in memory only.
    AnalyticsClient::shared().initialize(AppSettings::value(QStringLiteral("analyticsToken")), true, 60);
    Tracking::start(attributionDelegate, [](const std::optional<QUrl> &) { return true; });
}

void BrivoApp::openUrlAction(
    const QString &urlText, const Preferences &preferences, CameraOpenStatusViewModel &camera)
{
    printLine(preferences.onboarded() ? QStringLiteral("true") : QStringLiteral("false"));
    handleOpenURL(urlText, camera);
}

QString BrivoApp::lastPathComponent(const QUrl &url)
{
    // Trailing slashes are dropped down to a lone "/": "/a/scanfood/" gives "scanfood" and "//"
    // gives "/". In a path without a slash lastIndexOf() is -1, so mid(0) returns the whole path.
    QString path = url.path();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void BrivoApp::handleOpenURL(const QString &urlText, CameraOpenStatusViewModel &camera)
{
    const QUrl url(urlText);
    // The parsed scheme is lowercased: compare it with the letters actually written.
    if (!urlText.startsWith(url.scheme() + QLatin1Char(':')))
        return;
    handleOpenURL(url, camera);
}

void BrivoApp::handleOpenURL(const QUrl &url, CameraOpenStatusViewModel &camera)
{
    // The scheme is already lowercase by now, so the letters as written can only be checked in the
    // text overload.
    const QString scheme = url.scheme();
    if (scheme.isEmpty() || scheme != QLatin1String("brivowidget"))
        return;
    const QString last = lastPathComponent(url);
    if (last == QLatin1String("logcalories")) {
        camera.setShowPopup(true);
    } else if (last == QLatin1String("scanfood")) {
        // The option is set first, so the mode is already in place when the camera turns open.
        camera.setInitialOption(CameraOption::scan);
        camera.setOpen(true);
    } else if (last == QLatin1String("scanbarcode")) {
        camera.setInitialOption(CameraOption::barcode);
        camera.setOpen(true);
    }
}

void Tracking::start(AdjustSystemDelegate &delegate, DeepLinkHandler onDeepLink)
{
    std::optional<AttributionConfig> config = AttributionConfig::create(
        AppSettings::value(QStringLiteral("attributionAppToken")), QStringLiteral("production"));
    if (config) {
        config->logLevel = 1;
        config->consentWaitSeconds = 90;
        config->delegate = &delegate;
    }
    // The handler is stored before the client starts, and also when no configuration could be
    // created; start() is then called with an empty optional.
    delegate.onDeepLinkResponse = std::move(onDeepLink);
    if (config)
        config->linkMeEnabled = true;
    AttributionClient::shared().start(config);
}

QString Tracking::authorizationStatusName(quint32 status)
{
    switch (status) {
    case 0:
        return QStringLiteral("ATTrackingManagerAuthorizationStatusNotDetermined");
    case 1:
        return QStringLiteral("ATTrackingManagerAuthorizationStatusRestricted");
    case 2:
        return QStringLiteral("ATTrackingManagerAuthorizationStatusDenied");
    case 3:
        return QStringLiteral("ATTrackingManagerAuthorizationStatusAuthorized");
    default:
        return {};
    }
}

void Tracking::logAuthorizationStatus(quint32 status)
{
    // A status above 3 has an empty name, and nothing is printed for it.
    const QString name = authorizationStatusName(status);
    if (!name.isEmpty())
        printLine(name);
}
