/*
 * Holds four editable goals apart from the stored preferences until saveGoals writes them or
 * revertGoals reloads them. Questionnaire answers take a longer path: start records a new weight
 * if there is one and schedules a delayed run, then generateGoals computes a plan, shows it and
 * tries to save it. m_loading marks such a run, and answers that arrive meanwhile wait in
 * m_waiting until it ends. The services must be set before goals can be loaded, saved or
 * generated.
 */
#include "settings/AdjustGoalsViewModel.h"

#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "settings/AutoGeneratePlanViewModel.h"
#include "ui/Formatting.h"

#include <QDebug>
#include <QLocale>
#include <QRandomGenerator>

// The upper bound of bounded is exclusive, so the default delay is 1000 to 2000 milliseconds.
AdjustGoalsViewModel::AdjustGoalsViewModel(QObject *parent)
    : QObject(parent)
    , m_delay([] { return std::chrono::milliseconds(QRandomGenerator::global()->bounded(1000, 2001)); })
{
}

AdjustGoalsViewModel::~AdjustGoalsViewModel()
{
    // Cancels through the scheduler that issued the id, as the environment may have been replaced
    // since. An id of 0 means that nothing is pending.
    if (m_task && m_taskScheduler)
        m_taskScheduler->cancel(m_task);
}

Preferences *AdjustGoalsViewModel::prefs() const
{
    return m_services ? m_services->preferences() : nullptr;
}

void AdjustGoalsViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    // New services replace unsaved numbers with the stored goals; without preferences the numbers
    // stay as they are.
    if (prefs())
        revertGoals();
    emit servicesChanged();
}

void AdjustGoalsViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit environmentChanged();
}

qint64 AdjustGoalsViewModel::goal(int which) const
{
    return which >= Calories && which <= Fats ? m_goals[which] : 0;
}

void AdjustGoalsViewModel::setGoal(int which, qint64 value)
{
    // An unchanged value returns before setError, so a shown error stays until a goal really
    // changes.
    if (which < Calories || which > Fats || m_goals[which] == value)
        return;
    m_goals[which] = value;
    setError({});
    emit goalsChanged();
}

QString AdjustGoalsViewModel::goalText(int which) const
{
    return QLocale().toString(goal(which));
}

QStringList AdjustGoalsViewModel::goalTexts() const
{
    return { goalText(Calories), goalText(Protein), goalText(Carbs), goalText(Fats) };
}

void AdjustGoalsViewModel::setGoalText(int which, const QString &text)
{
    // Grouping typed in any place counts; a text without a number leaves the value.
    if (const auto value = Formatting::parseWholeNumber(text))
        setGoal(which, *value);
}

void AdjustGoalsViewModel::setFocus(int focus)
{
    if (focus < None || focus > Fats)
        focus = None;
    if (m_focus == focus)
        return;
    m_focus = focus;
    // Focusing a box already counts as a manual edit, even if nothing is typed; saveGoals reads
    // the flag for its analytics event.
    if (focus != None)
        m_manualEdit = true;
    emit focusChanged();
}

void AdjustGoalsViewModel::setShowDataInputSteps(bool show)
{
    if (m_showSteps == show)
        return;
    m_showSteps = show;
    emit showDataInputStepsChanged();
}

bool AdjustGoalsViewModel::saveGoals()
{
    Preferences *p = prefs();
    if (!p)
        return false;
    // Checked before anything is written: with 2000, 150, 0 and 70 the third value stops the save
    // and the stored goals stay untouched.
    for (qint64 value : m_goals) {
        if (value <= 0) {
            setError(QStringLiteral("Every goal must be more than 0."));
            emit notSaved(m_error);
            return false;
        }
    }
    // The four land together or not at all; a refusal (a full disk) keeps the boxes as
    // typed, and the page says why.
    const std::optional<QString> unsaved = p->saveTogether([&] {
        p->setCalorieGoal(m_goals[Calories]);
        p->setProteinGoal(m_goals[Protein]);
        p->setCarbsGoal(m_goals[Carbs]);
        p->setFatsGoal(m_goals[Fats]);
    });
    if (unsaved) {
        setError(QStringLiteral("Not saved: ") + *unsaved);
        emit notSaved(m_error);
        return false;
    }
    setError({});
    if (m_manualEdit && m_environment && m_environment->analytics)
        m_environment->analytics->track(QStringLiteral("goals_manually_edited"));
    emit saved();
    return true;
}

void AdjustGoalsViewModel::revertGoals()
{
    Preferences *p = prefs();
    if (!p)
        return;
    // Assigned directly, not through setGoal, so that listeners get one goalsChanged with all four
    // values in place.
    m_goals[Calories] = p->calorieGoal();
    m_goals[Protein] = p->proteinGoal();
    m_goals[Carbs] = p->carbsGoal();
    m_goals[Fats] = p->fatsGoal();
    setError({});
    emit goalsChanged();
}

bool AdjustGoalsViewModel::done()
{
    AppEnvironment::tap(m_environment);
    // A refused save leaves the focus where it is.
    if (!saveGoals())
        return false;
    setFocus(None);
    return true;
}

void AdjustGoalsViewModel::revert()
{
    AppEnvironment::tap(m_environment);
    revertGoals();
}

void AdjustGoalsViewModel::autoGenerate()
{
    if (m_loading)
        return;
    AppEnvironment::tap(m_environment);
    setShowDataInputSteps(!m_showSteps);
}

void AdjustGoalsViewModel::handleAnswers(AutoGeneratePlanViewModel *questionnaire)
{
    if (questionnaire)
        handleNewGoalData(questionnaire->newGoalData());
}

void AdjustGoalsViewModel::handleNewGoalData(const NewGoalData &data)
{
    // One run at a time: later answers are kept, not dropped, and start once the current run ends.
    if (m_loading) {
        m_waiting.append(data);
        return;
    }
    start(data);
}

RegenerationProfile AdjustGoalsViewModel::regenerationProfile(const Preferences &p)
{
    return { BodyMeasures::body(p), p.measurementType(), p.birthday(), p.gender() };
}

void AdjustGoalsViewModel::start(const NewGoalData &data)
{
    Preferences *p = prefs();
    if (!p)
        return;
    setLoading(true);
    // The answers are the user's body data: the line says that they came, not what they are.
    qDebug().noquote() << QStringLiteral("New data NewGoalData(<redacted>)");
    const RegenerationProfile profile = regenerationProfile(*p);
    // Without an updateWeight handler the run goes on and the weight is not recorded.
    if (const auto weight = GoalRegeneration::weightToRecord(profile, data);
        weight && m_services->updateWeight) {
        // A weight the store refuses stops this regeneration: the goals would follow a
        // weight that was not kept. The page says why, as the other weight saves do.
        if (const QString refused = m_services->updateWeight(weight->value, weight->unit);
            !refused.isEmpty()) {
            setError(refused);
            emit notSaved(m_error);
            // Loading must end here too, as generateGoals will not run for these answers. The next
            // waiting answers then raise it again in start.
            setLoading(false);
            if (!m_waiting.isEmpty())
                start(m_waiting.takeFirst());
            return;
        }
    }
    QPointer<AdjustGoalsViewModel> self(this);
    auto run = [self, data] {
        if (!self)
            return;
        // Cleared before generateGoals, which may call start for waiting answers and store a new
        // id; clearing afterwards would lose that id, and the destructor could not cancel it.
        self->m_task = 0;
        self->generateGoals(data);
    };
    // Remembered for the destructor. With no scheduler the goals are generated at once, inside
    // this call.
    m_taskScheduler = m_environment ? m_environment->scheduler : nullptr;
    if (m_taskScheduler)
        m_task = m_taskScheduler->schedule(m_delay(), run);
    else
        run();
}

void AdjustGoalsViewModel::generateGoals(const NewGoalData &data)
{
    if (Preferences *p = prefs()) {
        // Read again rather than passed on from start, since the weight update or a change during
        // the delay may have altered the stored data.
        const RegenerationProfile profile = regenerationProfile(*p);
        const QTimeZone zone = AppEnvironment::timeZone(m_environment);
        const NutritionGoals plan
            = GoalRegeneration::goals(profile, data, AppEnvironment::now(m_environment), zone);
        m_goals[Calories] = plan.calories;
        m_goals[Protein] = plan.protein;
        m_goals[Carbs] = plan.carbs;
        m_goals[Fats] = plan.fats;
        // Announced before the save, so a refused plan stays visible in the boxes beside its
        // error.
        emit goalsChanged();
        // Stored goals leave nothing to revert or confirm: the bar goes, as after "Done".
        if (saveGoals())
            setFocus(None);
    }
    // Reached even without preferences, so loading cannot stay on after a run.
    setLoading(false);
    // Oldest first: if B and C arrive while A runs, B follows A, then C, whose plan is the one
    // left in the boxes.
    if (!m_waiting.isEmpty())
        start(m_waiting.takeFirst());
}

void AdjustGoalsViewModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit autoGenerateLoadingChanged();
}

void AdjustGoalsViewModel::setError(const QString &error)
{
    // The same error twice in a row gives no second errorMessageChanged; notSaved still fires for
    // each refusal.
    if (m_error == error)
        return;
    m_error = error;
    emit errorMessageChanged();
}
