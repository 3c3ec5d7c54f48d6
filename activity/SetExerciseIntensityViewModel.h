#pragma once

#include "activity/ExerciseKinds.h"
#include "activity/ExerciseLogger.h"
#include "model/Exercise.h"
#include "platform/Haptics.h"
#include "ui/PathModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class StoreError;

// The intensity page's working copy of a run or lifting workout: the level buttons, the
// slider, the duration chips and minutes field, and adding, updating or deleting it.
// Nothing reaches the store before save() or deleteExercise(). Main thread only.
Q_MOC_INCLUDE("store/Persistence.h")
class PersistenceController;
class SetExerciseIntensityViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // An Exercise (or a plain object with its fields); the page's starting state.
    Q_PROPERTY(QVariant exercise READ exerciseVariant WRITE setExerciseVariant NOTIFY exerciseChanged)
    Q_PROPERTY(bool isHereForEditing READ isHereForEditing WRITE setIsHereForEditing NOTIFY stateChanged)
    Q_PROPERTY(PathModel *pathModel READ pathModel WRITE setPathModel NOTIFY collaboratorsChanged)
    // Where the page's own logger writes (a logger set by a test needs none).
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore)
    Q_PROPERTY(Haptics *haptics READ haptics WRITE setHaptics NOTIFY collaboratorsChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY stateChanged)
    Q_PROPERTY(QString minutesUserInput READ minutesUserInput NOTIFY stateChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY stateChanged)
    Q_PROPERTY(QString selectedLevel READ selectedLevel NOTIFY stateChanged)
    Q_PROPERTY(QVariantList levels READ levels NOTIFY stateChanged)
    Q_PROPERTY(QVariantList durationChips READ durationChips NOTIFY stateChanged)
    Q_PROPERTY(QString kindTitle READ kindTitle NOTIFY exerciseChanged)
    Q_PROPERTY(QString kindIcon READ kindIcon NOTIFY exerciseChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    Q_PROPERTY(QString saveBlockedReason READ saveBlockedReason NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    explicit SetExerciseIntensityViewModel(QObject *parent = nullptr);
    ~SetExerciseIntensityViewModel() override;

    // The page's starting state: the exercise, its minutes as text, its intensity on the
    // slider, no focus.
    const Exercise &exercise() const { return m_exercise; }
    void setExercise(const Exercise &exercise);
    QVariant exerciseVariant() const { return QVariant::fromValue(m_exercise); }
    void setExerciseVariant(const QVariant &exercise);
    bool isHereForEditing() const { return m_editing; }
    void setIsHereForEditing(bool editing);
    PathModel *pathModel() const { return m_pathModel; }
    void setPathModel(PathModel *model);
    Haptics *haptics() const { return m_haptics; }
    void setHaptics(Haptics *haptics);
    // The store writer; the default forwards to the exercise actions. Not owned.
    void setLogger(ExerciseLogger *logger);
    PersistenceController *store() const { return m_store; }
    void setStore(PersistenceController *store)
    {
        m_store = store;
        m_ownLogger->setStore(store);
    }

    double sliderValue() const { return m_sliderValue; }
    QString minutesUserInput() const { return m_minutes; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    QString selectedLevel() const;
    QVariantList levels() const;
    QVariantList durationChips() const;
    QString kindTitle() const;
    QString kindIcon() const;
    QString buttonLabel() const;
    // Whether the button would write now: the duration lies within 1 to 1440 minutes.
    // While the minutes field is focused the button only ends the focus and stays enabled.
    bool canSave() const;
    QString saveBlockedReason() const;
    QString errorMessage() const { return m_error; }

    static const QList<int> &chipMinutes();

    Q_INVOKABLE void selectIntensity(const QString &level);
    Q_INVOKABLE void sliderChanged(double x);
    Q_INVOKABLE void selectDuration(int minutes);
    Q_INVOKABLE void minutesChanged(const QString &text);
    // The bottom button: ends the focus, or adds (and pops two pages) or updates (and pops
    // one); a failure keeps the page open with the reason.
    Q_INVOKABLE void save();
    // Deletes the stored exercise and pops the page; only a failure other than "not
    // stored" keeps the page open, with the reason.
    Q_INVOKABLE void deleteExercise();
    // Back: pops the page, discarding every change.
    Q_INVOKABLE void goBack();

signals:
    void exerciseChanged();
    void stateChanged();
    void collaboratorsChanged();

private:
    void tap();
    void pop(int pages);
    // Tells a screen reader what was done, as the page goes.
    void say(const QString &text);
    // The page says what was not done and why; the log keeps the store's own text.
    void fail(const QString &what, const StoreError &error);

    Exercise m_exercise;
    bool m_editing = false;
    double m_sliderValue = 0;
    QString m_minutes;
    bool m_focused = false;
    QString m_error;
    QPointer<PathModel> m_pathModel;
    QPointer<Haptics> m_haptics;
    std::unique_ptr<ExerciseLogger> m_ownLogger;
    PersistenceController *m_store = nullptr;
    ExerciseLogger *m_logger = nullptr;
};
