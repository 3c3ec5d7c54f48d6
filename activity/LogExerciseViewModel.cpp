/*
 * Builds the chooser's cards and turns a tapped card into a page on the path. The raw type text
 * that cards() puts in a card is what startExercise() parses back into a kind. The custom kind
 * opens the text page with no exercise, while the others carry one built by newExercise(). The
 * collaborators are guarded pointers that may be unset or gone, so they are tested before use.
 */
#include "activity/LogExerciseViewModel.h"

#include "activity/ActivityRoutes.h"
#include "activity/ExerciseKinds.h"
#include "activity/LogExerciseWithTextViewModel.h"
#include "platform/Haptics.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

QVariantList LogExerciseViewModel::cards()
{
    QVariantList list;
    for (const ExerciseType type : allExerciseTypes()) {
        const ExerciseElement element = exerciseElement(type);
        list.append(QVariantMap { { QStringLiteral("type"), rawValue(type) },
            { QStringLiteral("icon"), element.icon }, { QStringLiteral("title"), element.title },
            { QStringLiteral("subtitle"), element.subtitle } });
    }
    return list;
}

void LogExerciseViewModel::setPathModel(PathModel *model)
{
    m_pathModel = model;
    emit collaboratorsChanged();
}

void LogExerciseViewModel::setSelectedDay(SelectedDayModel *model)
{
    m_selectedDay = model;
    emit collaboratorsChanged();
}

void LogExerciseViewModel::setPreferences(Preferences *preferences)
{
    m_preferences = preferences;
    emit collaboratorsChanged();
}

void LogExerciseViewModel::setHaptics(Haptics *haptics)
{
    m_haptics = haptics;
    emit collaboratorsChanged();
}

Exercise LogExerciseViewModel::newExercise(ExerciseType type) const
{
    Exercise exercise;
    exercise.name = exerciseElement(type).title;
    exercise.duration = 15;
    exercise.type = type;
    exercise.intensity = 0.5;
    // The MET is worked out for the same 0.5 stored as the intensity; change both together or they
    // disagree.
    exercise.met = MetCalculations::met(type, 0.5);
    exercise.weight
        = m_preferences ? double(LogExerciseWithTextViewModel::weightInKilograms(*m_preferences)) : 0.0;
    exercise.id = QUuid::createUuid();
    // Without a selected day, the date for day offset 0 stands in.
    exercise.date = m_selectedDay ? m_selectedDay->selectedDate() : SelectedDayModel::dateForDayOffset(0);
    exercise.source = Exercise::DataSource::native;
    return exercise;
}

void LogExerciseViewModel::startExercise(const QString &type)
{
    const std::optional<ExerciseType> kind = fromRaw<ExerciseType>(type);
    // Text that names no kind stops here, before any haptic or page.
    if (!kind)
        return;
    if (m_haptics)
        m_haptics->impact(Haptics::Light);
    if (!m_pathModel)
        return;
    // A described workout starts empty: the new exercise only chooses its page.
    if (*kind == ExerciseType::custom)
        m_pathModel->append(LogExerciseWithTextViewLink {});
    else
        m_pathModel->append(SetExerciseIntensityViewLink { newExercise(*kind) });
}
