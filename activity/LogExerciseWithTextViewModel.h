#pragma once

#include "activity/ExerciseLogger.h"
#include "model/Exercise.h"
#include "platform/Haptics.h"
#include "services/Preferences.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

// The described-workout page: the typed (or dictated) description, a random example, and
// handing the description to the analysis queue, or deleting a described workout.
// Main thread only.
Q_MOC_INCLUDE("backend/PendingLogsViewModel.h")
Q_MOC_INCLUDE("store/Persistence.h")
class PendingLogsViewModel;
class PersistenceController;
class LogExerciseWithTextViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The workout being re-described (an Exercise), or null for a new description.
    Q_PROPERTY(QVariant exercise READ exerciseVariant WRITE setExerciseVariant NOTIFY exerciseChanged)
    // The description; the page's field binds to it, and dictation writes it.
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(QString workout READ workout NOTIFY workoutChanged)
    Q_PROPERTY(bool hasExercise READ hasExercise NOTIFY exerciseChanged)
    Q_PROPERTY(bool isSubmittable READ isSubmittable NOTIFY promptChanged)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY exerciseChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(PathModel *pathModel READ pathModel WRITE setPathModel NOTIFY collaboratorsChanged)
    // Where the page's own logger writes (a logger set by a test needs none).
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore)
    Q_PROPERTY(
        PendingLogsViewModel *pendingLogs READ pendingLogs WRITE setPendingLogs NOTIFY collaboratorsChanged)
    Q_PROPERTY(
        SelectedDayModel *selectedDay READ selectedDay WRITE setSelectedDay NOTIFY collaboratorsChanged)
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY collaboratorsChanged)
    // The selected day's log: a re-described workout leaves its lists at once (it answers
    // removeExercise(id text)). May stay unset.
    Q_PROPERTY(QObject *dailyLogs READ dailyLogs WRITE setDailyLogs NOTIFY collaboratorsChanged)
    Q_PROPERTY(Haptics *haptics READ haptics WRITE setHaptics NOTIFY collaboratorsChanged)

public:
    // What submit hands on: the description, the log date, the body weight in whole
    // kilograms and the workout being re-described.
    using Submit = std::function<void(
        const QString &text, const QDateTime &date, qint64 weight, const std::optional<Exercise> &existing)>;

    explicit LogExerciseWithTextViewModel(QObject *parent = nullptr);
    ~LogExerciseWithTextViewModel() override;

    static const QStringList &examples();

    const std::optional<Exercise> &exercise() const { return m_exercise; }
    void setExercise(const std::optional<Exercise> &exercise);
    QVariant exerciseVariant() const;
    void setExerciseVariant(const QVariant &exercise);
    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    QString workout() const { return m_workout; }
    bool hasExercise() const { return m_exercise.has_value(); }
    bool isSubmittable() const;
    QString buttonTitle() const;
    QString errorMessage() const { return m_error; }

    PathModel *pathModel() const { return m_pathModel; }
    void setPathModel(PathModel *model);
    PendingLogsViewModel *pendingLogs() const;
    void setPendingLogs(PendingLogsViewModel *queue);
    SelectedDayModel *selectedDay() const { return m_selectedDay; }
    void setSelectedDay(SelectedDayModel *model);
    Preferences *preferences() const { return m_preferences; }
    void setPreferences(Preferences *preferences);
    QObject *dailyLogs() const { return m_dailyLogs; }
    void setDailyLogs(QObject *dailyLogs);
    Haptics *haptics() const { return m_haptics; }
    void setHaptics(Haptics *haptics);
    // Not owned; the default forwards to the exercise actions.
    void setLogger(ExerciseLogger *logger);
    PersistenceController *store() const { return m_store; }
    void setStore(PersistenceController *store)
    {
        m_store = store;
        m_ownLogger->setStore(store);
    }
    // Replaces the analysis queue as the receiver of a submitted description (tests).
    void setSubmit(Submit submit) { m_submit = std::move(submit); }
    // The example picker; the default picks uniformly at random.
    void setExamplePicker(std::function<int(int count)> pick) { m_pick = std::move(pick); }

    // The body weight handed with an exercise: the weight as the user gave it, turned from
    // pounds into whole kilograms (truncated) when it was given in pounds.
    static qint64 weightInKilograms(const Preferences &preferences);

    // Each time the page is shown: a new example, and a re-described workout's text.
    Q_INVOKABLE void prepare();
    // Queues a changed description (the re-described workout leaves the day's lists at
    // once), then leaves the page either way.
    Q_INVOKABLE void submit();
    // Deletes the workout and leaves; only a failure other than "not stored" keeps the
    // page open, with the reason.
    Q_INVOKABLE void deleteExercise();
    // Pops this page, and the chooser below it when this is a new description.
    Q_INVOKABLE void goBack();

public slots:
    // The hook a dictation source calls with what it heard so far.
    void setDictatedPrompt(const QString &text) { setPrompt(text); }

signals:
    void exerciseChanged();
    void promptChanged();
    void workoutChanged();
    void errorMessageChanged();
    void collaboratorsChanged();

private:
    void tap();

    std::optional<Exercise> m_exercise;
    QString m_prompt;
    QString m_workout;
    QString m_error;
    QPointer<PathModel> m_pathModel;
    QPointer<PendingLogsViewModel> m_pendingLogs;
    QPointer<SelectedDayModel> m_selectedDay;
    QPointer<Preferences> m_preferences;
    QPointer<QObject> m_dailyLogs;
    QPointer<Haptics> m_haptics;
    std::unique_ptr<ExerciseLogger> m_ownLogger;
    PersistenceController *m_store = nullptr;
    ExerciseLogger *m_logger = nullptr;
    Submit m_submit;
    std::function<int(int)> m_pick;
};
