#include "app/AppContext.h"

#include "activity/ActivityRoutes.h"
#include "activity/HealthDataRepository.h"
#include "app/AnalysisNotices.h"
#include "app/AppDelegate.h"
#include "app/BrivoApp.h"
#include "app/ContainerViewModel.h"
#include "app/FoodAnalysisQueue.h"
#include "backend/APIClientHTTP.h"
#include "backend/APIService.h"
#include "backend/AppAnalysisStore.h"
#include "backend/FoodsLoggedCount.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureRoutes.h"
#include "capture/CaptureServices.h"
#include "engagement/NotificationManager.h"
#include "engagement/ShareTargets.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomeServices.h"
#include "home/WidgetReloads.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/AccountEnd.h"
#include "onboarding/OnboardingContext.h"
#include "onboarding/OnboardingFinisher.h"
#include "platform/AccountScope.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppSettings.h"
#include "platform/AsyncWork.h"
#include "platform/AttributionClient.h"
#include "platform/AuthClient.h"
#include "platform/CameraPermission.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DayTurnWatch.h"
#include "platform/DocumentStore.h"
#include "platform/Haptics.h"
#include "platform/HealthFileWatcher.h"
#include "platform/HealthStore.h"
#include "platform/KeyValueSuite.h"
#include "platform/NotificationCenter.h"
#include "platform/ObjectStore.h"
#include "platform/PortalFileChooser.h"
#include "platform/RemoteConfigClient.h"
#include "platform/Sandbox.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "platform/UrlOpener.h"
#include "platform/WidgetCenter.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "progress/ProgressRoutes.h"
#include "services/Analytics.h"
#include "services/AppConfig.h"
#include "services/AppEnvironment.h"
#include "services/AttributionSystemDelegate.h"
#include "services/Preferences.h"
#include "services/ReferralCodes.h"
#include "services/SegmentService.h"
#include "services/UserAuthModel.h"
#include "settings/SettingsRoutes.h"
#include "settings/SettingsServices.h"
#include "store/FoodActions.h"
#include "store/FoodImageUtil.h"
#include "store/OrphanPhotos.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"
#include "store/StoreErrorText.h"
#include "store/WeightLogActions.h"
#include "ui/PageEnvironment.h"
#include "ui/RouteTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSEngine>

namespace {
AppContext *s_instance = nullptr;
}

AppContext::AppContext(Options options, QObject *parent)
    : QObject(parent)
{
    // The owner of the work in flight before anything that starts some. Its end is the
    // quit's first step: the saves in flight land while everything they need is there,
    // before the pending analyses are told cancelled, the pages go and the store closes.
    m_work = std::make_unique<AsyncWork>();
    // Each step of work is for the account signed in as it is asked for, and ends with it.
    m_accounts = std::make_unique<AccountScope>();
    m_work->setAccounts(m_accounts.get());
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppContext::endWork);
    // The analytics client before the preferences, which mirror their writes to it; the
    // preferences before the store, which reads them when it opens.
    m_analytics = std::make_unique<AnalyticsClient>();
    Shared<AnalyticsClient>::set(m_analytics.get());
    m_events = std::make_unique<Analytics>(*m_analytics);
    m_preferences = std::make_unique<Preferences>(
        Preferences::Collaborators { .clock = &Clock::current(), .analytics = m_analytics.get() });
    Shared<Preferences>::set(m_preferences.get());
    m_store = std::make_unique<PersistenceController>(AppConfig::appGroupIdentifier(), options.inMemoryStore);
    m_store->setClock(Clock::current());
    m_store->setWork(*m_work);
    Shared<PersistenceController>::set(m_store.get());
    m_authClient = std::make_unique<AuthClient>();
    Shared<AuthClient>::set(m_authClient.get());
    // What an account's end resets beside the preferences: the reminders and the
    // notification answer the centre keeps, and the count of foods logged.
    m_notificationCenter = std::make_unique<NotificationCenter>(
        AppConfig::appGroupIdentifier(), &Scheduler::shared(), Clock::current());
    Shared<NotificationCenter>::set(m_notificationCenter.get());
    m_foodsLogged = std::make_unique<FoodsLoggedCount>(KeyValueSuite::standard());
    // An account's end the last run left under way is finished before anything reads the
    // profile or the rows, or shows a page: the next account never sees the old one's.
    m_accountEnd = std::make_unique<AccountEnd>(AccountEnd::Collaborators {
        .recordPath = options.inMemoryStore
            ? QString()
            : AccountEnd::recordPathIn(Sandbox::appGroupContainer(AppConfig::appGroupIdentifier())),
        .store = m_store.get(),
        .work = m_work.get(),
        .preferences = m_preferences.get(),
        .photosDirectory = options.inMemoryStore ? QString() : FoodImageUtil::documentsDirectory(),
        .forgetSettings =
            [center = m_notificationCenter.get(), foodsLogged = m_foodsLogged.get()] {
                center->forgetAll();
                foodsLogged->reset();
            },
    });
    const AccountEnd::AtStart endFound = m_accountEnd->finishAtStart(*m_authClient);
    if (m_preferences->isStreaksFeatureFirst()) {
        // The flag goes once the rebuilt days are committed: a start that ends before, or
        // a rebuild the store refuses, leaves it for the next start to rebuild them.
        Preferences *preferences = m_preferences.get();
        connect(
            m_store.get(), &PersistenceController::streakDaysSynced, this,
            [preferences] { preferences->setIsStreaksFeatureFirst(false); }, Qt::SingleShotConnection);
        m_store->rebuildStreakDays();
    }
    m_store->setCloud(DocumentStore::shared(), ObjectStore::shared(), *m_authClient, m_accounts.get());
    // The meals the last run could not finish saving are named to their own account only.
    const std::optional<AuthUser> signedIn = m_authClient->currentUser();
    m_store->tellUnkeptMealsOf(signedIn ? std::optional(signedIn->uid) : std::nullopt);
    // What the last run's end could not send to the cloud goes now.
    FoodActions::sendKeptCloudWrites(*m_store);
    // Photos whose food a quit overtook (written, never stored) go, off the main thread.
    // One written in the last minute may belong to an app still ending, its row to come.
    if (!options.inMemoryStore)
        m_store->removeOrphanPhotos(
            FoodImageUtil::documentsDirectory(), QDateTime::currentDateTimeUtc().addSecs(-60));
    m_remoteConfig = std::make_unique<RemoteConfigClient>();
    Shared<RemoteConfigClient>::set(m_remoteConfig.get());
    m_attributionDelegate = std::make_unique<AdjustSystemDelegate>();
    if (options.startServices)
        BrivoApp::startServices(*m_attributionDelegate);

    // The platform's stand-ins: health samples in the data root (a private one with the
    // in-memory store), the widget link.
    m_health = options.inMemoryStore ? std::make_unique<HealthStore>(QStringLiteral(":memory:"))
                                     : std::make_unique<HealthStore>();
    Shared<HealthStore>::set(m_health.get());
    m_healthRepository = std::make_unique<HKHealthDataRepository>(m_health.get(), &Clock::current());
    m_healthRepository->setWork(*m_work);
    m_widgets = std::make_unique<WidgetCenter>(WidgetCenter::defaultSocketName(), &Scheduler::shared());
    Shared<WidgetCenter>::set(m_widgets.get());
    m_widgetReloads
        = std::make_unique<WidgetReloads>(m_store.get(), *m_preferences, *m_widgets, Clock::current());
    // The widgets show the set-up notice while an end's record is there, and read again as
    // it comes and goes; an end this start finished or found under way happened before
    // they could be told.
    m_widgetReloads->setAccountEnding([end = m_accountEnd.get()] { return end->recorded(); });
    connect(m_accountEnd.get(), &AccountEnd::recordChanged, m_widgetReloads.get(),
        &WidgetReloads::accountEndChanged);
    if (endFound != AccountEnd::AtStart::nothing)
        m_widgetReloads->reloadAll();
    m_streaks = std::make_unique<SDRepository>(*m_store);
    Shared<SDRepository>::set(m_streaks.get());
    SDRepository *streaks = m_streaks.get();

    // The app-wide state objects, after the hosted services: the sign-in model reads the
    // current user when it is made.
    m_notifications
        = std::make_unique<NotificationManager>(*m_notificationCenter, *m_preferences, *m_analytics);
    m_accountEnd->setForgetSettings([manager = m_notifications.get(), foodsLogged = m_foodsLogged.get()] {
        manager->forget();
        foodsLogged->reset();
    });
    // The clipboard pages copy to, and the desktop's own file chooser where it offers one
    // (the views fall back on the app's).
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!options.clipboard)
        m_desktopClipboard = std::make_unique<DesktopClipboard>(gui ? gui->clipboard() : nullptr);
    m_clipboard = options.clipboard ? options.clipboard : m_desktopClipboard.get();
    m_fileChooser = std::make_unique<PortalFileChooser>();
    // One client for every request, sent for the account signed in as it starts.
    m_backend = std::make_unique<APIService>(APIService {
        .apiClient = APIClientHTTP::fromSettings(std::make_shared<UserInfoService>(*m_authClient)),
        .accounts = m_accounts.get() });
    // The app-wide objects every page may use, in one place: a page that needs one of
    // them takes it from its environment, and nothing here changes for it.
    m_environment = std::make_unique<AppEnvironment>();
    m_environment->clock = &Clock::current();
    m_environment->work = m_work.get();
    m_environment->scheduler = &Scheduler::shared();
    m_environment->haptics = &Haptics::shared();
    m_environment->urlOpener = &UrlOpener::shared();
    m_environment->clipboard = m_clipboard;
    m_environment->notifications = m_notificationCenter.get();
    m_environment->analytics = m_analytics.get();
    m_environment->events = m_events.get();
    m_environment->fileChooser = m_fileChooser.get();
    m_environment->backend = m_backend.get();
    QJSEngine::setObjectOwnership(m_environment.get(), QJSEngine::CppOwnership);
    // What the share sheet can reach on this desktop, reporting shares to analytics: the
    // pages' clipboard and file chooser.
    m_shareDesktop = std::make_unique<ShareDesktop>(m_analytics.get(), m_environment->clipboard);
    m_shareDesktop->setFileChooser(m_environment->fileChooser);
    Shared<ShareDesktop>::set(m_shareDesktop.get());
    // An account's end is recorded before its sign-out, and its data goes after it.
    m_auth = std::make_unique<UserAuthModel>(
        UserAuthModel::StoreWipe {}, *m_authClient, SignInProviderFlow::shared(), *m_preferences);
    m_auth->setAccounts(m_accounts.get());
    m_auth->setEnding(m_accountEnd.get());
    // An end this start could not finish is named, with its retry, and holds back every
    // sign-in until it is done.
    if (endFound == AccountEnd::AtStart::unfinished)
        m_auth->setUnfinishedEnd(m_accountEnd->failedKind(), m_accountEnd->failure());
    UserAuthModel *auth = m_auth.get();
    m_preferences->setAccountSource([auth]() -> std::optional<PreferencesAccount> {
        if (!auth->user())
            return std::nullopt;
        return PreferencesAccount { auth->user()->uid, auth->user()->displayName, auth->user()->email };
    });
    m_camera = std::make_unique<CameraOpenStatusViewModel>();
    Shared<CameraOpenStatusViewModel>::set(m_camera.get());
    m_termination = std::make_unique<AppTermination>(QCoreApplication::instance());
    m_capture = std::make_unique<CaptureServices>();
    m_capture->useDesktopDevices();
    m_capture->permission = &CameraPermission::shared();
    FoodsLoggedCount *foodsLogged = m_foodsLogged.get();
    m_capture->foodsLoggedCount = [foodsLogged] { return foodsLogged->value(); };
    m_capture->preferences = m_preferences.get();
    m_capture->camera = m_camera.get();
    Shared<CaptureServices>::set(m_capture.get());
    PendingLogsViewModel::Dependencies queue;
    queue.apiService = *m_backend;
    queue.store = makeAppAnalysisStore(
        *m_store, [streaks](const QDateTime &date) { streaks->recordLoggedDay(date); });
    queue.notifier = std::make_shared<AnalysisNotices>(*m_notificationCenter);
    queue.termination = m_termination.get();
    queue.scheduler = &Scheduler::shared();
    queue.haptics = &Haptics::shared();
    queue.analytics = m_analytics.get();
    queue.clock = &Clock::current();
    queue.foodsLogged = m_foodsLogged.get();
    queue.work = m_work.get();
    queue.accounts = m_accounts.get();
    m_pendingLogs = std::make_unique<PendingLogsViewModel>(std::move(queue));
    m_queue = std::make_unique<PendingLogsQueue>(*m_pendingLogs);
    // The queue belongs to the signed-in user's main view: when that view goes (sign-out,
    // onboarding again), the cards of the user who left go with it.
    m_mainViewShown = m_preferences->onboarded() && m_auth->isSignedIn();
    const auto followMainView = [this] {
        const bool shown = m_preferences->onboarded() && m_auth->isSignedIn();
        // The account's end let its saves in flight land or go before the view goes: what
        // has come due runs now, and none of it adds a card after the cards went.
        if (m_mainViewShown && !shown) {
            m_work->settle(QDeadlineTimer(0));
            m_pendingLogs->clear();
        }
        m_mainViewShown = shown;
    };
    // The day's log and the streak of the main view; the main view hands the log its
    // selected day and starts it when it comes on screen.
    m_dailyLogs = std::make_unique<DailyLogsViewModel>(Clock::current());
    m_dailyLogs->setStore(m_store.get());
    m_dailyLogs->setPreferences(m_preferences.get());
    m_dailyLogs->setHealthRepository(m_healthRepository.get());
    m_dailyLogs->setPendingLogs(m_pendingLogs.get());
    // Samples come from other programs: the day follows the health file as the widgets do.
    if (!options.inMemoryStore) {
        m_healthWatcher = std::make_unique<HealthFileWatcher>(HealthStore::defaultFilePath());
        connect(m_healthWatcher.get(), &HealthFileWatcher::changed, m_dailyLogs.get(),
            &DailyLogsViewModel::refreshHealthData);
    }
    m_homeServices = std::make_unique<HomeServices>();
    m_homeServices->healthFile = options.inMemoryStore ? QString() : HealthStore::defaultFilePath();
    m_dayWatch = std::make_unique<DayTurnWatch>(Clock::current(), Scheduler::shared());
    // A laptop woken on a later day is usually brought back to the front: the date is
    // looked at then, before the watch's own next look.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, m_dayWatch.get(),
            [watch = m_dayWatch.get()](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    watch->check();
            });
    m_streak = std::make_unique<StreakViewModel>();
    m_streak->setClock(&Clock::current());
    m_streak->setStore(m_store.get());
    m_streak->setPreferences(m_preferences.get());
    m_streak->setRepository(m_streaks.get());
    connect(m_preferences.get(), &Preferences::onboardedChanged, this, followMainView);
    connect(m_auth.get(), &UserAuthModel::userChanged, this, followMainView);
    // The weight history of the progress tab, which the settings pages also record into.
    m_weightLogs
        = std::make_unique<DefaultWeightLogsViewModel>(m_store.get(), m_preferences.get(), &Clock::current());
    m_weightLogs->setAnalytics(m_events.get());
    m_settings = std::make_unique<SettingsServices>();
    m_settings->setPreferences(m_preferences.get());
    m_settings->setWeightLogs(m_weightLogs.get());
    m_settings->remindersEnabled = [manager = m_notifications.get()] { return manager->remindersEnabled(); };
    m_settings->setRemindersEnabled
        = [manager = m_notifications.get()](bool on) { manager->setRemindersEnabled(on); };
    QJSEngine::setObjectOwnership(m_settings.get(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(m_weightLogs.get(), QJSEngine::CppOwnership);

    // Each feature adds the pages it opens from route values.
    m_routes = std::make_unique<RouteTable>();
    CaptureRoutes::addPages(*m_routes);
    FoodRoutes::addPages(*m_routes);
    ActivityRoutes::addPages(*m_routes);
    ProgressRoutes::addPages(*m_routes);
    SettingsRoutes::addPages(*m_routes, m_settings.get());
    m_container = std::make_unique<ContainerViewModel>(m_preferences.get(), m_auth.get());
    m_delegate = std::make_unique<AppDelegate>(attribution(), SignInProviderFlow::shared());
    m_quickActions = std::make_unique<QuickActionsManager>(UrlOpener::shared());

    // The onboarding: its segment, the referral record and the finish, which the app owns
    // so that it outlives the onboarding screen.
    m_segments = std::make_unique<SegmentService>(
        *m_remoteConfig, Scheduler::shared(), *m_analytics, *m_preferences);
    m_referrals = std::make_unique<ReferralCodes>(
        DocumentStore::shared(), *m_authClient, Clock::current(), m_accounts.get());
    ReferralCodes *referrals = m_referrals.get();
    OnboardingFinisher::Collaborators finish;
    finish.preferences = m_preferences.get();
    finish.analytics = m_analytics.get();
    finish.attribution = &attribution();
    finish.clock = &Clock::current();
    PersistenceController *weightStore = m_store.get();
    finish.insertWeightLog = [weightStore](const WeightLog &log) -> std::optional<QString> {
        if (const std::optional<StoreError> failure = WeightLogActions::insert(*weightStore, log))
            return StoreErrorText::forUser(*failure);
        return std::nullopt;
    };
    finish.recordReferral = [referrals](const QString &code) { return referrals->recordConversion(code); };
    // The attribution service's event for a finished onboarding: a deployment value like
    // the app token; without it no event is sent.
    finish.attributionEventToken
        = AppSettings::value(QStringLiteral("attributionOnboardingEventToken")).trimmed();
    finish.work = m_work.get();
    m_onboardingFinisher = std::make_unique<OnboardingFinisher>(std::move(finish));
    OnboardingContext::Parts onboarding;
    onboarding.preferences = m_preferences.get();
    onboarding.segments = m_segments.get();
    onboarding.analytics = m_events.get();
    onboarding.attribution = &attribution();
    onboarding.scheduler = &Scheduler::shared();
    onboarding.clock = &Clock::current();
    onboarding.haptics = &Haptics::shared();
    onboarding.notificationCenter = m_notificationCenter.get();
    onboarding.notificationManager = m_notifications.get();
    onboarding.auth = m_auth.get();
    onboarding.finisher = m_onboardingFinisher.get();
    onboarding.work = m_work.get();
    onboarding.logTrackingStatus = [](quint32 status) { Tracking::logAuthorizationStatus(status); };
    m_onboarding = std::make_unique<OnboardingContext>(std::move(onboarding));
    if (options.startServices)
        m_onboardingFinisher->retryReferral();
    m_accountDeletion = std::make_unique<AccountDeletion>(AccountDeletion::Collaborators {
        .documents = &DocumentStore::shared(),
        .objects = &ObjectStore::shared(),
        .auth = m_auth.get(),
        .store = m_store.get(),
        .accounts = m_accounts.get(),
        .ending = m_accountEnd.get(),
    });
    // A deletion the last run left before its sign-out carries on as the app comes up; it
    // shows that it runs, and says so if it cannot finish, with its retry.
    if (endFound == AccountEnd::AtStart::deletionUnderWay) {
        m_accountDeletion->start();
        // Its progress from the first frame, over what follows it, never the account's home.
        if (m_accountDeletion->running()) {
            ContainerViewModel *container = m_container.get();
            container->setHeld(true);
            connect(
                m_accountDeletion.get(), &AccountDeletion::finished, container,
                [container] { container->setHeld(false); }, Qt::SingleShotConnection);
        }
    } else if (endFound == AccountEnd::AtStart::unfinished
        && m_accountEnd->failedKind() == AccountEnding::Kind::deletion)
        m_accountDeletion->carryOnUnfinished(m_accountEnd->failure());
    s_instance = this;
}

AppContext::~AppContext()
{
    // The work in flight ends while everything it needs is still there.
    endWork();
    // The view models go before the store, queue and repository they follow.
    m_accountDeletion.reset();
    m_auth->setEnding(nullptr);
    m_accountEnd.reset();
    m_streak.reset();
    m_dailyLogs.reset();
    m_settings.reset();
    m_weightLogs.reset();
    m_homeServices.reset();
    if (s_instance == this)
        s_instance = nullptr;
    m_preferences->setAccountSource({});
    Shared<CameraOpenStatusViewModel>::set(nullptr);
    Shared<CaptureServices>::set(nullptr);
    Shared<SDRepository>::set(nullptr);
    Shared<WidgetCenter>::set(nullptr);
    Shared<ShareDesktop>::set(nullptr);
    Shared<HealthStore>::set(nullptr);
    Shared<NotificationCenter>::set(nullptr);
    Shared<RemoteConfigClient>::set(nullptr);
    Shared<AuthClient>::set(nullptr);
    Shared<AnalyticsClient>::set(nullptr);
    Shared<PersistenceController>::set(nullptr);
    Shared<Preferences>::set(nullptr);
}

void AppContext::endWork()
{
    m_work->end();
    // An account's end waiting for that work goes on to its end now.
    m_accountEnd->finishNow();
    // The cloud is not waited for: what it has not answered is sent at the next start.
    FoodActions::keepUnsentCloudWrites(*m_store);
}

MainViewModel::Dependencies AppContext::mainViewDependencies() const
{
    MainViewModel::Dependencies deps;
    deps.queue = m_queue.get();
    deps.camera = m_camera.get();
    deps.scheduler = &Scheduler::shared();
    deps.haptics = &Haptics::shared();
    deps.preferences = m_preferences.get();
    deps.store = m_store.get();
    deps.health = m_health.get();
    deps.urlOpener = &UrlOpener::shared();
    deps.remoteConfig = m_remoteConfig.get();
    deps.analytics = m_analytics.get();
    deps.clock = &Clock::current();
    deps.dailyLogs = m_dailyLogs.get();
    deps.dayWatch = m_dayWatch.get();
    deps.pendingLogs = m_pendingLogs.get();
    return deps;
}

Haptics &AppContext::haptics() const
{
    return Haptics::shared();
}

CameraPermission &AppContext::cameraPermission() const
{
    return CameraPermission::shared();
}

PageEnvironment AppContext::pageEnvironment() const
{
    PageEnvironment env;
    env.app = m_environment.get();
    env.preferences = m_preferences.get();
    env.pendingLogs = m_pendingLogs.get();
    env.store = m_store.get();
    env.auth = m_auth.get();
    env.dailyLogs = m_dailyLogs.get();
    env.dailyLogsObject = m_dailyLogs.get();
    env.streak = m_streak.get();
    env.captureServices = m_capture.get();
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

AttributionClient &AppContext::attribution() const
{
    return AttributionClient::shared();
}
