#include "app/AppContext.h"

#include "app/AnalysisNotices.h"
#include "app/BrivoApp.h"
#include "app/FoodAnalysisQueue.h"
#include "backend/AppAnalysisStore.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "engagement/NotificationManager.h"
#include "platform/AnalyticsClient.h"
#include "platform/AuthClient.h"
#include "platform/Clock.h"
#include "platform/DocumentStore.h"
#include "platform/HealthStore.h"
#include "platform/NotificationCenter.h"
#include "platform/ObjectStore.h"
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
    // Preferences first: they say whether the store rebuilds its streak days.
    m_preferences = std::make_unique<Preferences>();
    Shared<Preferences>::set(m_preferences.get());
    m_store = std::make_unique<PersistenceController>(AppConfig::appGroupIdentifier(), options.inMemoryStore);
    m_store->setClock(Clock::current());
    Shared<PersistenceController>::set(m_store.get());
    if (m_preferences->isStreaksFeatureFirst()) {
        m_store->rebuildStreakDays();
        m_preferences->setIsStreaksFeatureFirst(false);
    }
    m_analytics = std::make_unique<AnalyticsClient>();
    Shared<AnalyticsClient>::set(m_analytics.get());
    m_authClient = std::make_unique<AuthClient>();
    Shared<AuthClient>::set(m_authClient.get());
    m_store->setCloud(DocumentStore::shared(), ObjectStore::shared(), *m_authClient);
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
    m_streaks = std::make_unique<SDRepository>(*m_store);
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
    queue.store = makeAppAnalysisStore(*m_store);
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
    connect(m_preferences.get(), &Preferences::onboardedChanged, this, followMainView);
    connect(m_auth.get(), &UserAuthModel::userChanged, this, followMainView);
    s_instance = this;
}

AppContext::~AppContext()
{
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
