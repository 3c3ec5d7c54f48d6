#include "app/AppContext.h"

#include "app/AnalysisNotices.h"
#include "app/BrivoApp.h"
#include "app/FoodAnalysisQueue.h"
#include "activity/ActivityRoutes.h"
#include "capture/CaptureRoutes.h"
#include "food/FoodRoutes.h"
#include "progress/ProgressRoutes.h"
#include "settings/SettingsRoutes.h"
#include "ui/PageEnvironment.h"
#include "ui/RouteTable.h"
#include "backend/AppAnalysisStore.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "engagement/NotificationManager.h"
#include "engagement/StreakViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/AuthClient.h"
#include "platform/HealthStore.h"
#include "platform/NotificationCenter.h"
#include "platform/RemoteConfigClient.h"
#include "platform/Shared.h"
#include "platform/WidgetCenter.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"

#include <QJSEngine>

namespace {
AppContext *s_instance = nullptr;
}

AppContext::AppContext(Options options, QObject *parent)
    : QObject(parent)
{
    // Preferences first: the store reads them when it opens.
    m_preferences = std::make_unique<Preferences>();
    Shared<Preferences>::set(m_preferences.get());
    m_store = std::make_unique<PersistenceController>(options.inMemoryStore);
    Shared<PersistenceController>::set(m_store.get());
    m_analytics = std::make_unique<AnalyticsClient>();
    Shared<AnalyticsClient>::set(m_analytics.get());
    m_authClient = std::make_unique<AuthClient>();
    Shared<AuthClient>::set(m_authClient.get());
    m_remoteConfig = std::make_unique<RemoteConfigClient>();
    Shared<RemoteConfigClient>::set(m_remoteConfig.get());
    if (options.startServices)
        BrivoApp::startServices();

    // The platform's stand-ins: notices and their permission in the app group, health
    // samples in the data root (a private one with the in-memory store), the widget link.
    m_notificationCenter = std::make_unique<NotificationCenter>(AppConfig::appGroupIdentifier(), nullptr);
    Shared<NotificationCenter>::set(m_notificationCenter.get());
    m_health = options.inMemoryStore ? std::make_unique<HealthStore>(QStringLiteral(":memory:"))
                                     : std::make_unique<HealthStore>();
    Shared<HealthStore>::set(m_health.get());
    m_widgets = std::make_unique<WidgetCenter>();
    Shared<WidgetCenter>::set(m_widgets.get());
    m_streaks = std::make_unique<SDRepository>(m_store.get());
    Shared<SDRepository>::set(m_streaks.get());
    SDRepository *streaks = m_streaks.get();
    setStreakDayRecorder([streaks](const QDateTime &date) { streaks->recordLoggedDay(date); });

    // The app-wide state objects, after the hosted services: the sign-in model reads the
    // current user when it is made.
    m_notifications = std::make_unique<NotificationManager>();
    PersistenceController *store = m_store.get();
    m_auth = std::make_unique<UserAuthModel>([store] { store->deleteAll(); });
    UserAuthModel *auth = m_auth.get();
    Preferences::setAccountSource([auth]() -> std::optional<PreferencesAccount> {
        if (!auth->user())
            return std::nullopt;
        return PreferencesAccount { auth->user()->uid, auth->user()->displayName, auth->user()->email };
    });
    m_camera = std::make_unique<CameraOpenStatusViewModel>();
    Shared<CameraOpenStatusViewModel>::set(m_camera.get());
    PendingLogsViewModel::Dependencies queue;
    queue.notifier = std::make_shared<AnalysisNotices>(m_notificationCenter.get());
    m_pendingLogs = std::make_unique<PendingLogsViewModel>(std::move(queue));
    m_queue = std::make_unique<PendingLogsQueue>(*m_pendingLogs);
    // The queue belongs to the signed-in user's main view: when that view goes (sign-out,
    // onboarding again), the cards of the user who left go with it.
    m_mainViewShown = m_preferences->onboarded() && m_auth->isSignedIn();
    const auto followMainView = [this] {
        const bool shown = m_preferences->onboarded() && m_auth->isSignedIn();
        if (m_mainViewShown && !shown)
            m_pendingLogs->clear();
        m_mainViewShown = shown;
    };
    // The day's log and the streak of the main view; the main view hands the log its
    // selected day and starts it when it comes on screen.
    m_dailyLogs = std::make_unique<DailyLogsViewModel>();
    m_dailyLogs->setStore(m_store.get());
    m_dailyLogs->setPreferences(m_preferences.get());
    m_dailyLogs->setHealthStore(m_health.get());
    m_dailyLogs->setPendingLogs(m_pendingLogs.get());
    m_streak = std::make_unique<StreakViewModel>();
    m_streak->setStore(m_store.get());
    m_streak->setPreferences(m_preferences.get());
    m_streak->setRepository(m_streaks.get());
    connect(m_preferences.get(), &Preferences::onboardedChanged, this, followMainView);
    connect(m_auth.get(), &UserAuthModel::userChanged, this, followMainView);

    // Each feature adds the pages it opens from route values.
    m_routes = std::make_unique<RouteTable>();
    CaptureRoutes::addPages(*m_routes);
    FoodRoutes::addPages(*m_routes);
    ActivityRoutes::addPages(*m_routes);
    ProgressRoutes::addPages(*m_routes);
    SettingsRoutes::addPages(*m_routes);
    s_instance = this;
}

AppContext::~AppContext()
{
    // The view models go before the store, queue and repository they follow.
    m_streak.reset();
    m_dailyLogs.reset();
    if (s_instance == this)
        s_instance = nullptr;
    Preferences::setAccountSource({});
    Shared<CameraOpenStatusViewModel>::set(nullptr);
    setStreakDayRecorder({});
    Shared<SDRepository>::set(nullptr);
    Shared<WidgetCenter>::set(nullptr);
    Shared<HealthStore>::set(nullptr);
    Shared<NotificationCenter>::set(nullptr);
    Shared<RemoteConfigClient>::set(nullptr);
    Shared<AuthClient>::set(nullptr);
    Shared<AnalyticsClient>::set(nullptr);
    Shared<PersistenceController>::set(nullptr);
    Shared<Preferences>::set(nullptr);
}

PageEnvironment AppContext::pageEnvironment() const
{
    PageEnvironment env;
    env.preferences = m_preferences.get();
    env.pendingLogs = m_pendingLogs.get();
    env.store = m_store.get();
    env.auth = m_auth.get();
    env.dailyLogs = m_dailyLogs.get();
    env.streak = m_streak.get();
    return env;
}

AppContext *AppContext::instance()
{
    return s_instance;
}

AppContext *AppContextForeign::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT_X(s_instance, "AppContext", "the composition root is built before QML loads");
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}
