#pragma once

#include <QJSValue>
#include <QVariantList>

#include <functional>

class AppEnvironment;
class CaptureServices;
class DailyLogsViewModel;
class PathModel;
class QObject;
class PendingLogsViewModel;
class PersistenceController;
class Preferences;
class QJSEngine;
class SelectedDayModel;
class StreakViewModel;
class UserAuthModel;

// What a page opened from a route value may be given besides the value itself: the main
// view's path and selected day and the app's single instances. The composition root and
// the main view fill it; a route's page entry picks what its page needs.
struct PageEnvironment
{
    // The app-wide objects (clock, work off the main thread, scheduler, haptics, link
    // opener, clipboard, notifications, analytics, file chooser), for any page: its entry
    // hands them on whole as the page's `environment`.
    AppEnvironment *app = nullptr;
    PathModel *pathModel = nullptr;
    SelectedDayModel *selectedDay = nullptr;
    Preferences *preferences = nullptr;
    PendingLogsViewModel *pendingLogs = nullptr;
    PersistenceController *store = nullptr;
    UserAuthModel *auth = nullptr;
    // The selected day's log (its removals hide an entry being corrected or re-described)
    // and the streak.
    DailyLogsViewModel *dailyLogs = nullptr;
    // The same log as a plain object, for the pages of folders that cannot name its type.
    QObject *dailyLogsObject = nullptr;
    StreakViewModel *streak = nullptr;
    // The capture pages' own: the camera and microphone, speech and the camera's state.
    CaptureServices *captureServices = nullptr;
    QJSEngine *engine = nullptr;

    // A JavaScript function that calls f with its arguments, for a page property that
    // takes a function; undefined without an engine.
    QJSValue function(std::function<void(const QVariantList &)> f) const;
};
