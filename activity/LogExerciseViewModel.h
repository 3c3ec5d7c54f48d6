#pragma once

#include "model/Exercise.h"
#include "platform/Haptics.h"
#include "services/Preferences.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The exercise chooser: one card per kind; a card makes a new exercise for the selected
// day and opens the page for its kind (the intensity page, or the description page).
class LogExerciseViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList cards READ cards CONSTANT)
    Q_PROPERTY(PathModel *pathModel READ pathModel WRITE setPathModel NOTIFY collaboratorsChanged)
    Q_PROPERTY(
        SelectedDayModel *selectedDay READ selectedDay WRITE setSelectedDay NOTIFY collaboratorsChanged)
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY collaboratorsChanged)
    Q_PROPERTY(Haptics *haptics READ haptics WRITE setHaptics NOTIFY collaboratorsChanged)

public:
    using QObject::QObject;

    // Per kind, in the chooser's order: its raw type, icon, title and subtitle.
    static QVariantList cards();

    PathModel *pathModel() const { return m_pathModel; }
    void setPathModel(PathModel *model);
    SelectedDayModel *selectedDay() const { return m_selectedDay; }
    void setSelectedDay(SelectedDayModel *model);
    Preferences *preferences() const { return m_preferences; }
    void setPreferences(Preferences *preferences);
    Haptics *haptics() const { return m_haptics; }
    void setHaptics(Haptics *haptics);

    // A new exercise of the kind: its title as name, 15 minutes, intensity 0.5 and its
    // MET there, the user's weight in whole kilograms, a new id, the selected day's date.
    Exercise newExercise(ExerciseType type) const;

    // A card tap: a new exercise of the kind (its raw text), pushed onto the path.
    Q_INVOKABLE void startExercise(const QString &type);

signals:
    void collaboratorsChanged();

private:
    QPointer<PathModel> m_pathModel;
    QPointer<SelectedDayModel> m_selectedDay;
    QPointer<Preferences> m_preferences;
    QPointer<Haptics> m_haptics;
};
