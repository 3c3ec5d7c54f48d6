/*
 * Wraps page links in variants for QML and registers, per link type, the QML file it opens. QML
 * calls a factory method, which packs its arguments into a link struct and returns it through
 * routeVariant. The functions that addPages registers later turn such a link, together with a
 * PageEnvironment, into the page's properties. A link thus carries what differs from one visit to
 * the next, while the shared models come from the environment.
 */
#include "activity/ActivityRoutes.h"

#include "backend/PendingLogsViewModel.h"
#include "capture/CaptureServices.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "store/Persistence.h"
#include "ui/PathModel.h"
#include "ui/RouteCallbacks.h"
#include "ui/RouteTable.h"
#include "ui/SelectedDayModel.h"

using RouteCallbacks::valueOr;

// Mixes 1 into the seed before hashing a present exercise, or 0 when there is none, then folds in
// the vibration flag. These are the two fields operator== compares, so equal links hash alike;
// hashing anything operator== ignores would break that.
size_t qHash(const LogExerciseWithTextViewLink &link, size_t seed)
{
    seed = link.exercise ? qHash(*link.exercise, qHashMulti(seed, 1)) : qHashMulti(seed, 0);
    return qHashMulti(seed, link.vibrateOnAppear);
}

QVariant ActivityRoutes::healthRatingPageLink(const QVariant &healthRating) const
{
    return routeVariant(HealthRatingPageLink { valueOr<HealthRating>(healthRating) });
}

QVariant ActivityRoutes::logExerciseWithTextViewLink(const QVariant &exercise, bool vibrateOnAppear) const
{
    LogExerciseWithTextViewLink link { .vibrateOnAppear = vibrateOnAppear };
    // Takes an exact Exercise value. Null, undefined or a plain object leaves the optional empty,
    // and the page then gets a null exercise.
    if (exercise.metaType() == QMetaType::fromType<Exercise>())
        link.exercise = exercise.value<Exercise>();
    return routeVariant(link);
}

QVariant ActivityRoutes::editExerciseViewLink(const QVariant &exercise) const
{
    return routeVariant(EditExerciseViewLink { valueOr<Exercise>(exercise) });
}

namespace {
QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Activity/") + QLatin1String(file));
}

// Stores a plain QObject pointer whatever the object's class. Passing a derived pointer relies on
// an upcast that needs the full class definition, so a forward declaration is not enough.
QVariant object(QObject *o)
{
    return QVariant::fromValue(o);
}

// Each call makes a new id and reads the clock, so two samples differ even with the same figures.
Exercise sampleExercise()
{
    return Exercise { .name = QStringLiteral("Morning run"),
        .duration = 30,
        .type = ExerciseType::running,
        .intensity = 0.5,
        .met = 8,
        .weight = 70,
        .id = QUuid::createUuid(),
        .date = Clock::current().now() };
}

Exercise newSample()
{
    return Exercise { .name = QStringLiteral("Weight lifting"),
        .duration = 15,
        .type = ExerciseType::weightLifting,
        .intensity = 0.5,
        .met = 3.5,
        .weight = 70,
        .id = QUuid::createUuid(),
        .date = Clock::current().now() };
}

Exercise describedSample()
{
    Exercise exercise = sampleExercise();
    exercise.name = QStringLiteral("Hill cycling");
    exercise.type = ExerciseType::custom;
    exercise.text = QStringLiteral("Cycled hills for 50 mins, quads on fire");
    return exercise;
}
} // namespace

// The functions capture nothing and read the environment's pointers when they run, not at
// registration. Map keys have to match the property names of the QML page. The designated
// initialisers must keep the order page, properties, vibrates, samples.
void ActivityRoutes::addPages(RouteTable &table)
{
    // The second sample has a rating of 11, above the 1 to 10 that HealthFigures::bandTexts
    // covers, and fills just the middle tip.
    table.add<HealthRatingPageLink>({
        .page = page("HealthRatingPage.qml"),
        .properties =
            [](const HealthRatingPageLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("rating"), QVariant::fromValue(link.healthRating) },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                };
            },
        .samples = { HealthRatingPageLink { HealthRating { 8,
                         QStringLiteral("Rich in fibre from the whole grains and vegetables"),
                         QStringLiteral("Lean protein keeps you full for longer"),
                         QStringLiteral("Watch the added sugar in the dressing") } },
            HealthRatingPageLink {
                HealthRating { 11, QString(), QStringLiteral("Only one tip"), QString() } } },
    });
    table.add<LogExerciseWithTextViewLink>({
        .page = page("LogExerciseWithTextView.qml"),
        .properties =
            [](const LogExerciseWithTextViewLink &link, const PageEnvironment &env) {
                // A missing exercise is passed as a variant holding nullptr, which QML sees as
                // null. An empty QVariant would arrive as undefined instead.
                return QVariantMap {
                    { QStringLiteral("exercise"),
                        link.exercise ? QVariant::fromValue(*link.exercise) : QVariant::fromValue(nullptr) },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("store"), object(env.store) },
                    { QStringLiteral("pendingLogs"), object(env.pendingLogs) },
                    { QStringLiteral("selectedDay"), object(env.selectedDay) },
                    { QStringLiteral("preferences"), object(env.preferences) },
                    { QStringLiteral("dailyLogs"), object(env.dailyLogsObject) },
                    { QStringLiteral("captureServices"), object(env.captureServices) },
                };
            },
        .vibrates = [](const LogExerciseWithTextViewLink &link) { return link.vibrateOnAppear; },
        .samples = { LogExerciseWithTextViewLink { .exercise = describedSample(), .vibrateOnAppear = false },
            LogExerciseWithTextViewLink {} },
    });
    // Shares its QML file with SetExerciseIntensityViewLink below; isHereForEditing is what tells
    // the page whether it changes a logged exercise or sets up a new one.
    table.add<EditExerciseViewLink>({
        .page = page("SetExerciseIntensityView.qml"),
        .properties =
            [](const EditExerciseViewLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("exercise"), QVariant::fromValue(link.exercise) },
                    { QStringLiteral("isHereForEditing"), true },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("store"), object(env.store) },
                };
            },
        .samples = { EditExerciseViewLink { sampleExercise() } },
    });
    table.add<SetExerciseIntensityViewLink>({
        .page = page("SetExerciseIntensityView.qml"),
        .properties =
            [](const SetExerciseIntensityViewLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("exercise"), QVariant::fromValue(link.exercise) },
                    { QStringLiteral("isHereForEditing"), false },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("store"), object(env.store) },
                };
            },
        .vibrates = [](const SetExerciseIntensityViewLink &) { return false; },
        .samples = { SetExerciseIntensityViewLink { newSample() } },
    });
    // The link has no fields, so the properties come from the environment alone.
    table.add<LogExerciseViewLink>({
        .page = page("LogExerciseView.qml"),
        .properties =
            [](const LogExerciseViewLink &, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("selectedDay"), object(env.selectedDay) },
                    { QStringLiteral("preferences"), object(env.preferences) },
                };
            },
        .vibrates = [](const LogExerciseViewLink &) { return false; },
        .samples = { LogExerciseViewLink {} },
    });
}
