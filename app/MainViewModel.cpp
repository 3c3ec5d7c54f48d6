/*
 * Joins the main view to the services handed to it in one set of dependencies, most of which may
 * be null and are tested before use. Camera results are gathered in members while the camera page
 * is open and become one queue entry when it closes; descriptions take a shorter path to the same
 * queue. Both are dated on the selected day. Pages are looked up from route values, and the
 * description page is laid over the path whenever the camera state asks for it.
 */
#include "app/MainViewModel.h"
#include "app/AppLog.h"

#include "app/AnalysisHeard.h"
#include "app/AppContext.h"
#include "app/CalorieGoalCheck.h"
#include "app/FoodAnalysisQueue.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureRoutes.h"
#include "food/FixFoodViewModel.h"
#include "food/FoodRoutes.h"
#include "home/DailyLogsViewModel.h"
#include "model/SavedFood.h"
#include "platform/AppSettings.h"
#include "platform/ConsoleLine.h"
#include "platform/DayTurnWatch.h"
#include "platform/Haptics.h"
#include "platform/RemoteConfigClient.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "platform/UrlOpener.h"
#include "services/ForceUpdateChecker.h"
#include "services/Preferences.h"
#include "store/CopyLogActions.h"
#include "store/Persistence.h"
#include "ui/PageEnvironment.h"
#include "ui/RouteTable.h"

#include <QDebug>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>

MainViewModel::MainViewModel(QObject *parent)
    : QObject(parent)
{
}

MainViewModel::MainViewModel(const Dependencies &dependencies, QObject *parent)
    : QObject(parent)
{
    setDependencies(dependencies);
}

MainViewModel::~MainViewModel() = default;

void MainViewModel::setContext(AppContext *context)
{
    if (m_context == context)
        return;
    m_context = context;
    if (context)
        setDependencies(context->mainViewDependencies());
    emit contextChanged();
}

void MainViewModel::setDependencies(const Dependencies &dependencies)
{
    // The old connections must be cut while m_deps still holds the old objects; once it is
    // overwritten they could not be found, and a replaced camera or day watch would go on driving
    // this view.
    if (m_deps.camera)
        disconnect(m_deps.camera, nullptr, this, nullptr);
    if (m_deps.dayWatch) {
        disconnect(m_deps.dayWatch, nullptr, &m_selectedDay, nullptr);
        disconnect(m_deps.dayWatch, nullptr, this, nullptr);
    }
    m_deps = dependencies;
    m_selectedDay.setClock(m_deps.clock);
    if (m_deps.dayWatch) {
        connect(m_deps.dayWatch, &DayTurnWatch::dayTurned, &m_selectedDay, &SelectedDayModel::followDate);
        // Said once the day has followed, so the notice names what home now shows.
        connect(m_deps.dayWatch, &DayTurnWatch::dayTurned, this, &MainViewModel::sayNewDay);
    }
    // The old listener goes first, so two never announce on the same path.
    m_analysisHeard.reset();
    if (m_deps.pendingLogs)
        m_analysisHeard = std::make_unique<AnalysisHeard>(*m_deps.pendingLogs, m_path);
    if (m_deps.camera)
        followCamera();
}

// The offset counts from the new today: for 13 May and -1 the text is "Today is now Wednesday 13
// May. Still showing Tuesday 12 May". With 0 the second part is left out. Day and month names
// follow the default locale.
QString MainViewModel::newDayNotice(const QDate &today, int selectedOffset)
{
    const QLocale locale;
    const auto day = [&](const QDate &date) { return locale.toString(date, QStringLiteral("dddd d MMMM")); };
    QString text = QStringLiteral("Today is now ") + day(today);
    if (selectedOffset != 0)
        text += QStringLiteral(". Still showing ") + day(today.addDays(selectedOffset));
    return text;
}

void MainViewModel::sayNewDay(const QDate &, const QDate &to)
{
    // Home turned by itself, with nothing on show that has the keyboard changing: a screen
    // reader is told once, without the focus moving.
    m_path.say(newDayNotice(to, m_selectedDay.dayOffset()));
}

// The description page opened from the popup or a deep link stands above the path while
// the camera state asks for it; closing it clears that state.
void MainViewModel::followCamera()
{
    CameraOpenStatusViewModel *camera = m_deps.camera;
    connect(camera, &CameraOpenStatusViewModel::showLogWithTextChanged, this,
        [this, camera] { showDescriptionPage(camera->showLogWithText()); });
    // The state may already be set before the connection exists, so it is applied once by hand.
    showDescriptionPage(camera->showLogWithText());
}

// Brings the overlay into line with the camera state. A repeated value changes nothing, so an open
// page is not replaced while the user types.
void MainViewModel::showDescriptionPage(bool shown)
{
    if (shown == m_path.hasOverlay())
        return;
    if (!shown) {
        m_path.setOverlay({}, {});
        return;
    }
    // The callbacks are kept by the overlay and may run later, so they hold guarded pointers and
    // do nothing once the object is gone.
    QPointer<MainViewModel> self(this);
    QPointer<CameraOpenStatusViewModel> camera(m_deps.camera);
    // Only clears the camera state; the overlay is taken down when the change signal leads back
    // here with false.
    const auto hide = [camera] {
        if (camera)
            camera->setShowLogWithText(false);
    };
    m_path.setOverlay(LogWithTextPageLink { .onSubmit =
                                                [self](QString text) {
                                                    if (self)
                                                        self->submitDescription(text);
                                                },
                          .onDismiss = hide },
        hide);
}

QVariantMap MainViewModel::page(const QVariant &route)
{
    if (!m_context)
        return {};
    // The context's environment is completed in this local variable with the view's own path, day
    // and script engine, so that pages act on this view.
    PageEnvironment env = m_context->pageEnvironment();
    env.pathModel = &m_path;
    env.selectedDay = &m_selectedDay;
    env.engine = qjsEngine(this);
    return page(m_context->routes(), route, env);
}

QVariantMap MainViewModel::page(const RouteTable &table, const QVariant &route, const PageEnvironment &env)
{
    // A variant of another type is not a route and gives an empty map without a warning; a genuine
    // route that has no page is logged.
    if (route.metaType() != QMetaType::fromType<RouteValue>())
        return {};
    const std::optional<RouteTable::Page> found = table.page(route.value<RouteValue>(), env);
    if (!found) {
        qCWarning(lcApp) << "No page for route" << route.value<RouteValue>().kind();
        return {};
    }
    return { { QStringLiteral("component"), found->component },
        { QStringLiteral("properties"), found->properties },
        { QStringLiteral("vibrates"), found->vibrates } };
}

void MainViewModel::setTab(int tab)
{
    m_tab = tab;
    emit tabChanged();
}

void MainViewModel::setShowingUpdateAlert(bool showing)
{
    if (m_showingUpdateAlert == showing)
        return;
    m_showingUpdateAlert = showing;
    emit showingUpdateAlertChanged();
}

void MainViewModel::setImage(const std::optional<QImage> &image)
{
    // A null image is stored as no image, so hasImage() and cameraDismissed() need to test only
    // for presence.
    m_image = image && !image->isNull() ? image : std::nullopt;
    emit cameraResultChanged();
}

void MainViewModel::setBarcodeDataText(const QString &barcode)
{
    // QML has no optional string, so an empty text stands for "no barcode" here.
    setBarcodeData(barcode.isEmpty() ? std::nullopt : std::optional<QString>(barcode));
}

void MainViewModel::setBarcodeData(const std::optional<QString> &barcode)
{
    m_barcodeData = barcode;
    emit cameraResultChanged();
}

void MainViewModel::setScanLabel(bool scanLabel)
{
    m_scanLabel = scanLabel;
    emit cameraResultChanged();
}

// Results stay in place after the camera closes. Without this reset, closing the camera again
// without a new photo would queue the previous one a second time.
void MainViewModel::cameraAppeared()
{
    m_image.reset();
    m_barcodeData.reset();
    m_scanLabel = false;
    emit cameraResultChanged();
}

void MainViewModel::cameraDismissed()
{
    printLine(QStringLiteral("view dismissed"));
    // Done before the early return below, so the mode is reset even when nothing was captured.
    if (m_deps.camera)
        m_deps.camera->setInitialOption(CameraOption::scan);
    // A code read before the camera had a frame to keep comes without a photo; the code
    // alone is enough to look the product up.
    if ((!m_image && !m_barcodeData) || !m_deps.queue)
        return;
    setTab(0);
    // A barcode wins over the label mode, and the label mode over a plain picture.
    const PendingFoodItemType type = m_barcodeData ? PendingFoodItemType::barcode(*m_barcodeData)
        : m_scanLabel                              ? PendingFoodItemType::label()
                                                   : PendingFoodItemType::picture();
    const QDateTime date = m_selectedDay.selectedDate();
    const QSize size = m_image ? m_image->size() : QSize();
    printLine(QStringLiteral("Queueing photo of %1x%2 for %3")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(date.toString(Qt::ISODate)));
    m_deps.queue->addFood(m_image, type, date);
}

void MainViewModel::submitDescription(const QString &text)
{
    // Trimming is for the test only; the text is queued as it was typed.
    if (!text.trimmed().isEmpty()) {
        if (m_deps.queue)
            m_deps.queue->addFood(
                std::nullopt, PendingFoodItemType::text(text), m_selectedDay.selectedDate());
        return;
    }
    // Nothing was described: open the empty food page for logging by hand instead.
    if (!m_deps.scheduler)
        return;
    // The view model may be destroyed during the delay, so the task checks a guarded pointer
    // before it touches the path.
    QPointer<MainViewModel> self(this);
    m_deps.scheduler->schedule(std::chrono::milliseconds(nilFoodDelayMs), [self] {
        if (self)
            self->m_path.append(NilFood {});
    });
}

void MainViewModel::savedFoodSelected(const SavedFood &savedFood)
{
    if (m_deps.store)
        SavedFoodChoice::logAgain(*m_deps.store, savedFood, m_selectedDay.selectedDate());
}

void MainViewModel::editSavedFood(const SavedFood &savedFood)
{
    SavedFoodChoice::openForEditing(savedFood, m_path);
}

// The entry for QML, which passes the food as a variant; a variant holding another type is
// ignored.
void MainViewModel::savedFoodSelected(const QVariant &savedFood)
{
    if (savedFood.metaType() == QMetaType::fromType<SavedFood>())
        savedFoodSelected(savedFood.value<SavedFood>());
}

void MainViewModel::editSavedFood(const QVariant &savedFood)
{
    if (savedFood.metaType() == QMetaType::fromType<SavedFood>())
        editSavedFood(savedFood.value<SavedFood>());
}

void MainViewModel::firstAppear()
{
    if (m_deps.remoteConfig) {
        // The configuration is fetched before the version is compared. The alert is only raised
        // here, never taken down.
        const ForceUpdateChecker updates(*m_deps.remoteConfig);
        updates.fetchConfig();
        if (!updates.isUpToDate())
            setShowingUpdateAlert(true);
    }
    if (m_deps.preferences)
        m_deps.preferences->migrateToAnalytics();
}

// These four are needed to build the sources from the store; the overload below makes its own
// check, which adds analytics.
void MainViewModel::checkCalorieGoal()
{
    if (m_deps.store && m_deps.health && m_deps.clock && m_deps.preferences)
        checkCalorieGoal(
            CalorieDaySources::fromStore(*m_deps.store, *m_deps.health, *m_deps.clock, *m_deps.preferences));
}

// The goal is read from the preferences on each run, so a changed goal counts from the next check.
void MainViewModel::checkCalorieGoal(const CalorieDaySources &sources)
{
    if (!m_deps.preferences || !m_deps.clock || !m_deps.analytics)
        return;
    Preferences &preferences = *m_deps.preferences;
    CalorieGoalCheck::run(sources, preferences.calorieGoal(), preferences, *m_deps.clock, *m_deps.analytics);
}

bool MainViewModel::openAppStorePage()
{
    const QString appId = AppSettings::value(QStringLiteral("appStoreId")).trimmed();
    // Only a numeric identifier makes a store address; anything else opens nothing.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // The identifier is joined to the address unescaped, so the whole of it must be digits: "123"
    // passes, while "12a" and an empty setting return false.
    if (!digits.match(appId).hasMatch())
        return false;
    return m_deps.urlOpener
        && m_deps.urlOpener->openUrl(QUrl(QStringLiteral("https://apps.apple.com/app/id") + appId));
}

void MainViewModel::pagePushed(QObject *page)
{
    if (!page || !m_deps.dailyLogs)
        return;
    // Pages whose viewModel is missing or of another type give null from the cast and are left
    // alone.
    auto *fix = qobject_cast<FixFoodViewModel *>(page->property("viewModel").value<QObject *>());
    if (!fix)
        return;
    // The unique connection keeps a page that is announced twice from removing the same food
    // twice. It needs a member function as its target and would not work with a lambda.
    connect(fix, &FixFoodViewModel::removeFromDayRequested, m_deps.dailyLogs,
        qOverload<const QUuid &>(&DailyLogsViewModel::removeFood), Qt::UniqueConnection);
}

void MainViewModel::vibrateOnAppear()
{
    if (m_deps.haptics)
        m_deps.haptics->impact(Haptics::Light);
}
