#pragma once

#include "app/MainViewModel.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <memory>

Q_MOC_INCLUDE("services/UserAuthModel.h")
Q_MOC_INCLUDE("app/ContainerViewModel.h")
Q_MOC_INCLUDE("engagement/NotificationManager.h")
Q_MOC_INCLUDE("services/Preferences.h")
Q_MOC_INCLUDE("backend/PendingLogsViewModel.h")
Q_MOC_INCLUDE("services/Analytics.h")
Q_MOC_INCLUDE("home/DailyLogsViewModel.h")
Q_MOC_INCLUDE("home/HomeServices.h")
Q_MOC_INCLUDE("engagement/StreakViewModel.h")
Q_MOC_INCLUDE("platform/WidgetCenter.h")
Q_MOC_INCLUDE("store/Persistence.h")
Q_MOC_INCLUDE("onboarding/OnboardingContext.h")
Q_MOC_INCLUDE("progress/DefaultWeightLogsViewModel.h")
Q_MOC_INCLUDE("settings/SettingsServices.h")
Q_MOC_INCLUDE("capture/CameraOpenStatusViewModel.h")
Q_MOC_INCLUDE("capture/CaptureServices.h")
Q_MOC_INCLUDE("onboarding/AccountDeletion.h")
Q_MOC_INCLUDE("services/AppEnvironment.h")

class AccountDeletion;
class AccountEnd;
class AccountScope;
struct APIService;
class AppEnvironment;
class AsyncWork;
class AttributionClient;
class AdjustSystemDelegate;
class Analytics;
class AnalyticsClient;
class CameraPermission;
class Clipboard;
class Haptics;
class AppDelegate;
class QuickActionsManager;
class AppTermination;
class AuthClient;
class CameraOpenStatusViewModel;
class DayTurnWatch;
class ContainerViewModel;
class CaptureServices;
class DailyLogsViewModel;
class DefaultWeightLogsViewModel;
class SettingsServices;
class StreakViewModel;
class AnalysisNotices;
class FoodAnalysisQueue;
class FoodsLoggedCount;
class HealthFileWatcher;
class HealthStore;
class HKHealthDataRepository;
class HomeServices;
class NotificationCenter;
class NotificationManager;
class OnboardingContext;
class OnboardingFinisher;
class ReferralCodes;
class SegmentService;
class ShareDesktop;
class PortalFileChooser;
class PendingLogsViewModel;
class RouteTable;
struct PageEnvironment;
class PersistenceController;
class Preferences;
class QQmlEngine;
class QJSEngine;
class RemoteConfigClient;
class SDRepository;
class UserAuthModel;
class WidgetCenter;
class WidgetReloads;

// The composition root: builds the app's single instances once, in order, installs them
// as the shared ones, and hands the app-wide ones to QML. A test builds its own context
// on a temporary data root.
class AppContext : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UserAuthModel *auth READ auth CONSTANT)
    // The root decision between onboarding, sign-up and the main view.
    Q_PROPERTY(ContainerViewModel *container READ container CONSTANT)
    Q_PROPERTY(NotificationManager *notificationManager READ notificationManager CONSTANT)
    // The preferences the app runs on; QML writes them through here.
    Q_PROPERTY(Preferences *preferences READ preferencesObject CONSTANT)
    // The one queue of analyses in flight.
    Q_PROPERTY(PendingLogsViewModel *pendingLogs READ pendingLogs CONSTANT)
    // The app's analytics events, for the pages' view reports.
    Q_PROPERTY(Analytics *analytics READ analytics CONSTANT)
    // The selected day's log and the streak, one each for the main view and its pages.
    Q_PROPERTY(DailyLogsViewModel *dailyLogs READ dailyLogs CONSTANT)
    Q_PROPERTY(StreakViewModel *streak READ streak CONSTANT)
    // The app-wide objects every page may use: the clock, the owner of work off the main
    // thread, the scheduler, haptics, the link opener, the clipboard, notifications,
    // analytics and the file chooser. Filled once, here; the route table hands it to each
    // page and the main view to its tabs and sheets.
    Q_PROPERTY(AppEnvironment *environment READ environmentObject CONSTANT)
    // The health folder of the home page.
    Q_PROPERTY(HomeServices *homeServices READ homeServices CONSTANT)
    Q_PROPERTY(WidgetCenter *widgetCenter READ widgetCenterObject CONSTANT)
    // The store, for the live queries that views make.
    Q_PROPERTY(PersistenceController *store READ storeObject CONSTANT)
    // What the onboarding flow works with.
    Q_PROPERTY(OnboardingContext *onboarding READ onboarding CONSTANT)
    // The weight history, and what the settings tab and its pages work with.
    Q_PROPERTY(DefaultWeightLogsViewModel *weightLogs READ weightLogs CONSTANT)
    Q_PROPERTY(SettingsServices *settings READ settings CONSTANT)
    // Which logging entry point is up, and what the capture views work with.
    Q_PROPERTY(CameraOpenStatusViewModel *camera READ cameraObject CONSTANT)
    Q_PROPERTY(CaptureServices *captureServices READ captureServicesObject CONSTANT)
    // The deletion of the signed-in account, which outlives the main view that starts it.
    Q_PROPERTY(AccountDeletion *accountDeletion READ accountDeletion CONSTANT)

public:
    struct Options
    {
        bool inMemoryStore = false; // a private store that keeps nothing (tests, self-test)
        bool startServices = true; // analytics and install attribution
        // The clipboard pages copy to (not owned); none: the desktop's.
        Clipboard *clipboard = nullptr;
    };

    explicit AppContext(Options options, QObject *parent = nullptr);
    explicit AppContext(QObject *parent = nullptr)
        : AppContext(Options {}, parent)
    {
    }
    ~AppContext() override;

    // The owner of the app's asynchronous work: every task off the main thread and every
    // step that comes back from one. It is built first and goes last.
    AsyncWork &work() const { return *m_work; }
    // Lets the work in flight end before anything it needs goes: a save that has started
    // is finished (its photo and its row) however long it takes, what waits on the network
    // is given up cleanly, and the cloud writes not answered yet are kept for the next
    // start. The quit calls it first of all (before the notice of analyses cancelled), and
    // so does the context's end.
    void endWork();

    AppEnvironment &environment() const { return *m_environment; }
    AppEnvironment *environmentObject() const { return m_environment.get(); }
    Preferences &preferences() const { return *m_preferences; }
    Preferences *preferencesObject() const { return m_preferences.get(); }
    PersistenceController &store() const { return *m_store; }
    PersistenceController *storeObject() const { return m_store.get(); }
    UserAuthModel *auth() const { return m_auth.get(); }
    ContainerViewModel *container() const { return m_container.get(); }
    AppDelegate &appDelegate() const { return *m_delegate; }
    QuickActionsManager &quickActions() const { return *m_quickActions; }
    NotificationManager *notificationManager() const { return m_notifications.get(); }
    CameraOpenStatusViewModel &camera() const { return *m_camera; }
    CaptureServices &captureServices() const { return *m_capture; }
    CameraOpenStatusViewModel *cameraObject() const { return m_camera.get(); }
    CaptureServices *captureServicesObject() const { return m_capture.get(); }
    // The clipboard the pages copy to.
    Clipboard &clipboard() const { return *m_clipboard; }
    // The desktop's own file chooser, which the share sheet and the camera ask first.
    PortalFileChooser &fileChooser() const { return *m_fileChooser; }
    FoodAnalysisQueue &foodAnalysisQueue() const { return *m_queue; }
    PendingLogsViewModel *pendingLogs() const { return m_pendingLogs.get(); }
    NotificationCenter &notificationCenter() const { return *m_notificationCenter; }
    HealthStore &healthStore() const { return *m_health; }
    // The one door to the health data.
    HKHealthDataRepository &healthRepository() const { return *m_healthRepository; }
    HomeServices *homeServices() const { return m_homeServices.get(); }
    // Tells when the local date changes while the app runs; the main view's day follows it.
    DayTurnWatch &dayWatch() const { return *m_dayWatch; }
    WidgetCenter &widgetCenter() const { return *m_widgets; }
    SDRepository &streakRepository() const { return *m_streaks; }
    DailyLogsViewModel *dailyLogs() const { return m_dailyLogs.get(); }
    StreakViewModel *streak() const { return m_streak.get(); }
    DefaultWeightLogsViewModel *weightLogs() const { return m_weightLogs.get(); }
    SettingsServices *settings() const { return m_settings.get(); }
    WidgetCenter *widgetCenterObject() const { return m_widgets.get(); }
    // The pages every feature opens from route values.
    RouteTable &routes() const { return *m_routes; }
    // The app-wide part of what a pushed page may be given; the main view adds its path,
    // selected day and engine.
    PageEnvironment pageEnvironment() const;
    // What a main view works with.
    MainViewModel::Dependencies mainViewDependencies() const;
    Analytics *analytics() const { return m_events.get(); }
    Haptics &haptics() const;
    CameraPermission &cameraPermission() const;
    OnboardingContext *onboarding() const { return m_onboarding.get(); }
    OnboardingFinisher &onboardingFinisher() const { return *m_onboardingFinisher; }
    AccountDeletion *accountDeletion() const { return m_accountDeletion.get(); }
    // Asks the widgets to read the day again.
    WidgetReloads *widgetReloads() const { return m_widgetReloads.get(); }
    // The install-attribution client the delegate and onboarding report to.
    AttributionClient &attribution() const;

    // The context main() built; null before.
    static AppContext *instance();

private:
    // Whose work is whose: what was started for the signed-in account ends with it (its
    // sign-out, its deletion). It outlives the owner of work, which asks it whose each
    // step is.
    std::unique_ptr<AccountScope> m_accounts;
    std::unique_ptr<AsyncWork> m_work;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<PersistenceController> m_store;
    std::unique_ptr<AnalyticsClient> m_analytics;
    std::unique_ptr<Analytics> m_events;
    std::unique_ptr<AuthClient> m_authClient;
    std::unique_ptr<RemoteConfigClient> m_remoteConfig;
    std::unique_ptr<AdjustSystemDelegate> m_attributionDelegate;
    std::unique_ptr<NotificationCenter> m_notificationCenter;
    std::unique_ptr<HealthStore> m_health;
    std::unique_ptr<HKHealthDataRepository> m_healthRepository;
    std::unique_ptr<WidgetCenter> m_widgets;
    // Asks the widgets to read the day again after each change of their figures.
    std::unique_ptr<WidgetReloads> m_widgetReloads;
    std::unique_ptr<SDRepository> m_streaks;
    std::unique_ptr<NotificationManager> m_notifications;
    std::unique_ptr<Clipboard> m_desktopClipboard;
    Clipboard *m_clipboard = nullptr;
    std::unique_ptr<PortalFileChooser> m_fileChooser;
    // The backend service, with the account's ticket built in: the analysis queue's and
    // the pages'.
    std::unique_ptr<APIService> m_backend;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<ShareDesktop> m_shareDesktop;
    std::unique_ptr<UserAuthModel> m_auth;
    std::unique_ptr<CameraOpenStatusViewModel> m_camera;
    std::unique_ptr<AppTermination> m_termination;
    std::unique_ptr<FoodsLoggedCount> m_foodsLogged;
    std::unique_ptr<CaptureServices> m_capture;
    std::unique_ptr<PendingLogsViewModel> m_pendingLogs;
    std::unique_ptr<FoodAnalysisQueue> m_queue;
    std::unique_ptr<HomeServices> m_homeServices;
    std::unique_ptr<DayTurnWatch> m_dayWatch;
    std::unique_ptr<DailyLogsViewModel> m_dailyLogs;
    std::unique_ptr<HealthFileWatcher> m_healthWatcher;
    std::unique_ptr<StreakViewModel> m_streak;
    std::unique_ptr<DefaultWeightLogsViewModel> m_weightLogs;
    std::unique_ptr<SettingsServices> m_settings;
    std::unique_ptr<RouteTable> m_routes;
    std::unique_ptr<ContainerViewModel> m_container;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<QuickActionsManager> m_quickActions;
    std::unique_ptr<SegmentService> m_segments;
    std::unique_ptr<ReferralCodes> m_referrals;
    std::unique_ptr<OnboardingFinisher> m_onboardingFinisher;
    std::unique_ptr<OnboardingContext> m_onboarding;
    std::unique_ptr<AccountDeletion> m_accountDeletion;
    // The end of an account on this device, recorded beside the store.
    std::unique_ptr<AccountEnd> m_accountEnd;
    bool m_mainViewShown = false;
};

// Makes the context main() built the QML singleton AppContext.
struct AppContextForeign
{
    Q_GADGET
    QML_FOREIGN(AppContext)
    QML_NAMED_ELEMENT(AppContext)
    QML_SINGLETON

public:
    static AppContext *create(QQmlEngine *, QJSEngine *);
};
