#include "activity/ActivityRoutes.h"

#include "ui/PathModel.h"
#include "ui/RouteCallbacks.h"
#include "ui/RouteTable.h"
#include "ui/SelectedDayModel.h"

using RouteCallbacks::valueOr;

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

QVariant object(QObject *o)
{
    return QVariant::fromValue(o);
}

Exercise sampleExercise()
{
    return Exercise { .name = QStringLiteral("Morning run"),
        .duration = 30,
        .type = ExerciseType::running,
        .intensity = 0.5,
        .met = 8,
        .weight = 70,
        .id = QUuid::createUuid(),
        .date = QDateTime::currentDateTime() };
}
} // namespace

void ActivityRoutes::addPages(RouteTable &table)
{
    table.add<HealthRatingPageLink>({
        .page = page("HealthRatingPage.qml"),
        .properties =
            [](const HealthRatingPageLink &link, const PageEnvironment &) {
                return QVariantMap { { QStringLiteral("rating"), QVariant::fromValue(link.healthRating) } };
            },
        .samples = { HealthRatingPageLink { HealthRating {
            8, QStringLiteral("Fibre"), QStringLiteral("Slow carbs"), QStringLiteral("Low sugar") } } },
    });
    table.add<LogExerciseWithTextViewLink>({
        .page = page("LogExerciseWithTextView.qml"),
        .properties =
            [](const LogExerciseWithTextViewLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("exercise"),
                        link.exercise ? QVariant::fromValue(*link.exercise) : QVariant::fromValue(nullptr) },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                };
            },
        .vibrates = [](const LogExerciseWithTextViewLink &link) { return link.vibrateOnAppear; },
        .samples = { LogExerciseWithTextViewLink { .exercise = sampleExercise(), .vibrateOnAppear = false } },
    });
    table.add<EditExerciseViewLink>({
        .page = page("SetExerciseIntensityView.qml"),
        .properties =
            [](const EditExerciseViewLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("exercise"), QVariant::fromValue(link.exercise) },
                    { QStringLiteral("isHereForEditing"), true },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                };
            },
        .samples = { EditExerciseViewLink { sampleExercise() } },
    });
    table.add<LogExerciseViewLink>({
        .page = page("LogExerciseView.qml"),
        .properties =
            [](const LogExerciseViewLink &, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("selectedDay"), object(env.selectedDay) },
                };
            },
        .vibrates = [](const LogExerciseViewLink &) { return false; },
        .samples = { LogExerciseViewLink {} },
    });
}
