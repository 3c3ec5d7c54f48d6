/*
 * Builds a home page's collaborators on a private store, queue and health data, and can fill them
 * with sample entries. The constructor wires the view models together and makes the private store
 * the shared one; componentComplete() then adds the samples the properties ask for and starts the
 * daily log; the destructor takes the view models down and puts the former shared store back.
 * Queue items go in with their loading or error state already set, so no analysis has to run to
 * show the cards.
 */
#include "home/HomePreviewData.h"

#include "activity/HealthDataRepository.h"

#include "backend/APIClientHTTP.h"
#include "backend/AnalysisServices.h"
#include "backend/AppAnalysisStore.h"
#include "backend/FoodsLoggedCount.h"
#include "backend/PendingLogsViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/HealthStore.h"
#include "platform/KeyValueSuite.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"

#include <QImage>
#include <QPainter>

namespace {
// Each call makes a new id, so two foods with the same values remain separate entries. The health
// rating is the same for all of them.
Food previewFood(const QString &name, const QDateTime &date, qint64 calories, qint64 protein, qint64 carbs,
    qint64 fats, double quantity)
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = date;
    food.name = name;
    food.servingCalories = calories;
    food.protein = protein;
    food.carbs = carbs;
    food.fats = fats;
    food.quantity = quantity;
    food.healthRating = HealthRating { 7, QStringLiteral("Good protein"), QStringLiteral("Some fibre"),
        QStringLiteral("Watch the salt") };
    return food;
}

// Drawn in code, so no image file is needed: a pale disc 160 pixels across in the middle of a
// 200-pixel square, with two coloured ellipses on it.
QImage previewPhoto()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor(236, 214, 170));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 250, 245));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(100, 100), 80, 80);
    p.setBrush(QColor(120, 170, 90));
    p.drawEllipse(QPointF(80, 90), 28, 22);
    p.setBrush(QColor(200, 90, 60));
    p.drawEllipse(QPointF(120, 115), 30, 24);
    return image;
}
} // namespace

void HomePreviewData::fill(PersistenceController &store, PendingLogsViewModel &queue, const QDateTime &now)
{
    // Four days in a row, today included.
    SDRepository streaks(store);
    for (int day = 3; day >= 0; --day)
        streaks.recordLoggedDay(now.addDays(-day));

    const QDate day = now.date();
    const QTimeZone zone = now.timeZone();
    // Times are built in now's own zone, so the entries fall on now's day even when the machine's
    // zone differs.
    const auto at = [&](int hour, int minute) { return QDateTime(day, QTime(hour, minute), zone); };
    // At quantity 1 each, the two foods add up to 720 calories, 52 protein, 84 carbs and 18 fats.
    FoodActionsCoreData::addFood(
        store, previewFood(QStringLiteral("Greek yoghurt with berries"), at(8, 10), 180, 14, 22, 4, 1));
    FoodActionsCoreData::addFood(
        store, previewFood(QStringLiteral("Chicken rice bowl"), at(12, 40), 540, 38, 62, 14, 1));

    Exercise run;
    run.id = QUuid::createUuid();
    run.date = at(7, 15);
    run.type = ExerciseType::running;
    run.duration = 30;
    run.intensity = 0.5;
    run.met = 9.5;
    run.weight = 70;
    ExerciseActions::addExercise(store, run);
    // A custom exercise brings its own name and text, which the run above leaves empty.
    Exercise described;
    described.id = QUuid::createUuid();
    described.date = at(18, 5);
    described.name = QStringLiteral("Yoga flow");
    described.text = QStringLiteral("45 minutes of yoga");
    described.type = ExerciseType::custom;
    described.duration = 45;
    described.intensity = 0.2;
    described.met = 3;
    described.weight = 70;
    ExerciseActions::addExercise(store, described);

    PendingFoodItem failed;
    failed.id = QUuid::createUuid();
    failed.date = now;
    failed.type = PendingFoodItemType::picture();
    failed.image = previewPhoto();
    failed.state = FoodAnalysisState::error(
        std::make_shared<LogErrorValue<AnalysisError>>(AnalysisError::noFoodDetected));
    queue.pendingFoodsModel()->prepend(failed);

    PendingFoodItem loading;
    loading.id = QUuid::createUuid();
    loading.date = now;
    loading.type = PendingFoodItemType::picture();
    loading.image = previewPhoto();
    loading.progress = 42;
    loading.state = FoodAnalysisState::loading(QStringLiteral("Separating ingredients..."));
    // Prepended after the failed food, so the card in analysis stands above it.
    queue.pendingFoodsModel()->prepend(loading);

    PendingExerciseItem workout;
    workout.id = QUuid::createUuid();
    workout.date = now;
    workout.text = QStringLiteral("swam a bit");
    workout.state = PendingExerciseState::error(
        std::make_shared<LogErrorValue<ExerciseError>>(ExerciseError::invalidExercise));
    queue.pendingExercisesModel()->prepend(workout);
}

void HomePreviewData::fillHealth(HealthStore &health, const QDateTime &now, const QTimeZone &zone)
{
    health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
    // The day is taken in zone, as the same instant can be another date in now's own zone.
    const QDate today = now.toTimeZone(zone).date();
    const qint64 steps[] = { 6200, 8400, 3100, 10400, 7600, 5200, 9100 };
    for (int i = 0; i < 7; ++i) {
        // i = 0 is six days ago with 6200 steps and i = 6 is today with 9100, each walked from
        // 8:00 to 9:00.
        const QDateTime start(today.addDays(i - 6), QTime(8, 0), zone);
        health.recordSteps(start, start.addSecs(3600), steps[i]);
    }
    // The ride ends at 7:40, before today's steps begin, so the two do not overlap.
    const QDateTime ride(today, QTime(7, 0), zone);
    health.recordWorkout(
        { QUuid::createUuid(), QStringLiteral("cycling"), ride, ride.addSecs(40 * 60), 310.0 });
}

// Owns what the queue's dependencies point to, so it has to outlive the queue.
struct HomePreview::QueueCollaborators
{
    Scheduler scheduler;
    Haptics haptics;
    AnalyticsClient analytics;
    AppTermination termination;
    FoodsLoggedCount foodsLogged { KeyValueSuite::suite(QStringLiteral("preview")) };
};

namespace {
// The result holds plain pointers into c; nothing but the store adapter and the API client is made
// here.
PendingLogsViewModel::Dependencies previewQueue(
    HomePreview::QueueCollaborators &c, PersistenceController &store)
{
    PendingLogsViewModel::Dependencies deps;
    deps.apiService.apiClient = APIClientHTTP::fromSettings(nullptr);
    deps.store = makeAppAnalysisStore(store, {});
    deps.termination = &c.termination;
    deps.scheduler = &c.scheduler;
    deps.haptics = &c.haptics;
    deps.analytics = &c.analytics;
    deps.clock = &Clock::system();
    deps.foodsLogged = &c.foodsLogged;
    return deps;
}
} // namespace

// Members are built in the header's order, whatever the order here: the queue needs the
// collaborators and the store before it, and the health repository needs the health store. The
// shared store is noted before the body replaces it.
HomePreview::HomePreview(QObject *parent)
    : QObject(parent)
    , m_collaborators(std::make_unique<QueueCollaborators>())
    , m_store(std::make_unique<PersistenceController>(QStringLiteral("group.preview"), true))
    , m_previousStore(Shared<PersistenceController>::peek())
    , m_queue(std::make_unique<PendingLogsViewModel>(previewQueue(*m_collaborators, *m_store)))
    , m_health(std::make_unique<HealthStore>(QStringLiteral(":memory:")))
    , m_healthRepository(std::make_unique<HKHealthDataRepository>(m_health.get(), &Clock::system()))
    , m_environment(std::make_unique<AppEnvironment>())
    , m_services(std::make_unique<HomeServices>())
    , m_dailyLogs(std::make_unique<DailyLogsViewModel>(Clock::system()))
    , m_streak(std::make_unique<StreakViewModel>())
    , m_selectedDay(std::make_unique<SelectedDayModel>())
    , m_path(std::make_unique<PathModel>())
{
    // Has to be in place before componentComplete(), because the sample entries are written
    // through the shared store.
    Shared<PersistenceController>::set(m_store.get());
    m_dailyLogs->setStore(m_store.get());
    m_dailyLogs->setSelectedDay(m_selectedDay.get());
    m_dailyLogs->setPendingLogs(m_queue.get());
    m_dailyLogs->setHealthRepository(m_healthRepository.get());
    m_environment->clock = &Clock::system();
    m_environment->haptics = &m_collaborators->haptics;
    m_environment->scheduler = &m_collaborators->scheduler;
    m_streak->setStore(m_store.get());
    m_streak->setClock(&Clock::current());
}

// The view models go first, while the store, queue and health repository they were given still
// exist. The former shared store, which may be null, is put back before the private one is
// destroyed with the remaining members. It is not owned and must outlive this object.
HomePreview::~HomePreview()
{
    m_dailyLogs.reset();
    m_streak.reset();
    m_queue.reset();
    Shared<PersistenceController>::set(m_previousStore);
}

void HomePreview::setPreferences(Preferences *preferences)
{
    m_preferences = preferences;
    m_dailyLogs->setPreferences(preferences);
}

// QML calls this once the properties are assigned; in the constructor the two switches would still
// have their defaults. The samples go in before start(), so the daily log finds them when it
// begins.
void HomePreview::componentComplete()
{
    if (m_withSamples) {
        HomePreviewData::fill(*m_store, *m_queue, Clock::system().now());
        m_streak->receiveStreak(-4);
    }
    if (m_stepsAccess)
        HomePreviewData::fillHealth(*m_health, Clock::system().now(), Clock::system().timeZone());
    m_dailyLogs->start();
}
