#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("platform/Haptics.h")
Q_MOC_INCLUDE("platform/PortalFileChooser.h")
Q_MOC_INCLUDE("platform/UrlOpener.h")
Q_MOC_INCLUDE("services/Analytics.h")

class Analytics;
class AnalyticsClient;
struct APIService;
class AsyncWork;
class Clipboard;
class Clock;
class Haptics;
class NotificationCenter;
class PortalFileChooser;
class Scheduler;
class UrlOpener;

// The app-wide objects any page and its view model may use, whatever its feature: the
// clock that says what "today" is, the owner of work off the main thread, the scheduler of
// delayed steps, haptics, the link opener, the clipboard, the notification centre,
// analytics (the client and the app's events over it), the desktop's file chooser and the
// backend service (`backend/APIService.h`, whose requests end with the account). The
// composition root fills one, once; the route table hands it to each page it opens as the
// page's `environment`, and the main view hands it to its tabs and sheets. Tests fill their
// own with fakes. A missing object skips its effect.
class AppEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Haptics *haptics MEMBER haptics CONSTANT)
    Q_PROPERTY(UrlOpener *urlOpener MEMBER urlOpener CONSTANT)
    // The app's events, through which a page reports that it was shown.
    Q_PROPERTY(Analytics *events MEMBER events CONSTANT)
    // The desktop's own file chooser, asked before the app's own.
    Q_PROPERTY(PortalFileChooser *fileChooser MEMBER fileChooser CONSTANT)

public:
    using QObject::QObject;

    const Clock *clock = nullptr;
    AsyncWork *work = nullptr;
    Scheduler *scheduler = nullptr;
    Haptics *haptics = nullptr;
    UrlOpener *urlOpener = nullptr;
    Clipboard *clipboard = nullptr;
    NotificationCenter *notifications = nullptr;
    AnalyticsClient *analytics = nullptr;
    Analytics *events = nullptr;
    PortalFileChooser *fileChooser = nullptr;
    // The makers' backend, for a page that sends a request of its own (C++ only: a view
    // model calls it and hands QML what came back).
    const APIService *backend = nullptr;

    // Helpers that skip what is missing, the environment itself too. A light tap.
    static void tap(const AppEnvironment *environment);
    // Now, today and the zone of days by the environment's clock; without one an invalid
    // time (no age is counted, no date passes as past), an invalid date (no day is known)
    // and UTC.
    static QDateTime now(const AppEnvironment *environment);
    static QDate today(const AppEnvironment *environment);
    static QTimeZone timeZone(const AppEnvironment *environment);
    // The environment's clock, or the system's without one.
    static const Clock &clockOrSystem(const AppEnvironment *environment);
};
