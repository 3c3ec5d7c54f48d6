#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AdjustSystemDelegate;
class CameraOpenStatusViewModel;
class Preferences;

// The app entry: the start-up sequence that runs before the first page, and the answer
// to the widget deep links.
class BrivoApp
{
public:
    BrivoApp() = delete;

    // Configures analytics and starts install attribution, in that order, with the
    // attribution results going to attributionDelegate (which outlives the app). The
    // sign-in model is not touched here; the composition root builds it afterwards.
    static void startServices(AdjustSystemDelegate &attributionDelegate);

    // The root content's open-URL action for a link as it was written: prints the
    // onboarded flag, then handles the widget links.
    static void openUrlAction(
        const QString &urlText, const Preferences &preferences, CameraOpenStatusViewModel &camera);
    // Opens the popup or the camera for "brivowidget" links whose last path component is
    // "logcalories", "scanfood" or "scanbarcode" (the host is not examined); anything
    // else changes nothing.
    static void handleOpenURL(const QUrl &url, CameraOpenStatusViewModel &camera);
    // The same for a link as it was written. QUrl lowercases the scheme, yet only the
    // scheme written exactly "brivowidget" is a widget link.
    static void handleOpenURL(const QString &urlText, CameraOpenStatusViewModel &camera);

    // The URL's last path component ("" for an empty path).
    static QString lastPathComponent(const QUrl &url);
};

// Starts install attribution and names tracking-consent answers.
class Tracking
{
public:
    Tracking() = delete;
    using DeepLinkHandler = std::function<bool(const std::optional<QUrl> &)>;

    static void start(AdjustSystemDelegate &delegate, DeepLinkHandler onDeepLink);
    // The name of a tracking-consent status; empty for an unknown value (nothing printed).
    static QString authorizationStatusName(quint32 status);
    static void logAuthorizationStatus(quint32 status);
};
