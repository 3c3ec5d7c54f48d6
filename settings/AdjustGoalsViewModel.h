#pragma once

#include "platform/Scheduler.h"
#include "services/AppEnvironment.h"
#include "settings/GoalRegeneration.h"
#include "settings/SettingsServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <functional>

class AutoGeneratePlanViewModel;
Q_MOC_INCLUDE("settings/AutoGeneratePlanViewModel.h")

// The goals page: the four nutrition goals typed by hand, saved together (with the
// widget reload and the manual-edit event) or reverted, and their regeneration from the
// questionnaire's answers after a short pause.
class AdjustGoalsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(qint64 calories READ calories WRITE setCalories NOTIFY goalsChanged)
    Q_PROPERTY(qint64 protein READ protein WRITE setProtein NOTIFY goalsChanged)
    Q_PROPERTY(qint64 carbs READ carbs WRITE setCarbs NOTIFY goalsChanged)
    Q_PROPERTY(qint64 fats READ fats WRITE setFats NOTIFY goalsChanged)
    // The four goals in the current locale's whole-number format, by Focus value.
    Q_PROPERTY(QStringList goalTexts READ goalTexts NOTIFY goalsChanged)
    // The goal box with the keyboard: -1 none, else a Focus value.
    Q_PROPERTY(int focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(bool manualEdit READ manualEdit NOTIFY focusChanged)
    Q_PROPERTY(bool autoGenerateLoading READ autoGenerateLoading NOTIFY autoGenerateLoadingChanged)
    Q_PROPERTY(bool showDataInputSteps READ showDataInputSteps WRITE setShowDataInputSteps NOTIFY
            showDataInputStepsChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum Focus { None = -1, Calories = 0, Protein, Carbs, Fats };
    Q_ENUM(Focus)

    explicit AdjustGoalsViewModel(QObject *parent = nullptr);
    ~AdjustGoalsViewModel() override;

    SettingsServices *services() const { return m_services; }
    // Reads the four stored goals once; later changes of the preferences are not followed.
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    qint64 calories() const { return m_goals[Calories]; }
    qint64 protein() const { return m_goals[Protein]; }
    qint64 carbs() const { return m_goals[Carbs]; }
    qint64 fats() const { return m_goals[Fats]; }
    void setCalories(qint64 v) { setGoal(Calories, v); }
    void setProtein(qint64 v) { setGoal(Protein, v); }
    void setCarbs(qint64 v) { setGoal(Carbs, v); }
    void setFats(qint64 v) { setGoal(Fats, v); }
    Q_INVOKABLE qint64 goal(int which) const;
    Q_INVOKABLE void setGoal(int which, qint64 value);
    // The goal in the current locale's whole-number format ("2,000").
    Q_INVOKABLE QString goalText(int which) const;
    QStringList goalTexts() const;
    // Takes a typed text when it is a whole number of the current locale (digit grouping
    // allowed); anything else (an empty field) leaves the goal as it was.
    Q_INVOKABLE void setGoalText(int which, const QString &text);

    int focus() const { return m_focus; }
    // Focusing a box marks the goals as edited by hand for the rest of the page's life.
    void setFocus(int focus);
    bool manualEdit() const { return m_manualEdit; }
    bool autoGenerateLoading() const { return m_loading; }
    bool showDataInputSteps() const { return m_showSteps; }
    void setShowDataInputSteps(bool show);
    QString errorMessage() const { return m_error; }

    // Stores the four goals, asks the widgets to reload and, after a hand edit, reports
    // it. A goal of 0 or less is refused with errorMessage and nothing is stored; so are
    // goals the preferences file could not take ("Not saved: the disk is full").
    Q_INVOKABLE bool saveGoals();
    // Puts the stored goals back into the boxes.
    Q_INVOKABLE void revertGoals();
    // "Done": tap, save, and the keyboard goes when the save went through.
    Q_INVOKABLE bool done();
    // "Revert": tap, then revertGoals; the focus stays.
    Q_INVOKABLE void revert();
    // "Auto Generate Goals": tap and open the questionnaire; does nothing while a
    // regeneration runs (the button is disabled then).
    Q_INVOKABLE void autoGenerate();

    // The questionnaire's answers. The weight is recorded at once when it changed; the
    // goals follow after a pause of one to two seconds. A weight the store refuses ends
    // the regeneration with its reason in errorMessage. Answers that arrive while one
    // regeneration is waiting run after it, in order.
    void handleNewGoalData(const NewGoalData &data);
    Q_INVOKABLE void handleAnswers(AutoGeneratePlanViewModel *questionnaire);

    // The pause before the goals follow; by default drawn from 1 to 2 seconds.
    void setDelayChooser(std::function<std::chrono::milliseconds()> chooser) { m_delay = std::move(chooser); }

signals:
    void servicesChanged();
    void environmentChanged();
    void goalsChanged();
    void focusChanged();
    void autoGenerateLoadingChanged();
    void showDataInputStepsChanged();
    void errorMessageChanged();
    // After a save that stored the goals.
    void saved();
    // A save, or the weight a regeneration records, was refused: what the page shows why.
    void notSaved(const QString &words);

private:
    void start(const NewGoalData &data);
    static RegenerationProfile regenerationProfile(const Preferences &preferences);
    void generateGoals(const NewGoalData &data);
    void setLoading(bool loading);
    void setError(const QString &error);
    Preferences *prefs() const;

    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    qint64 m_goals[4] = { 2000, 60, 90, 30 };
    int m_focus = None;
    bool m_manualEdit = false;
    bool m_loading = false;
    bool m_showSteps = false;
    QString m_error;
    QList<NewGoalData> m_waiting;
    Scheduler *m_taskScheduler = nullptr;
    Scheduler::TaskId m_task = 0;
    std::function<std::chrono::milliseconds()> m_delay;
};
