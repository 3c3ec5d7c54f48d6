/*
 * Links the home page's collaborators, each held by a weak pointer that may be null, to the values
 * and actions the page uses. Setters of models that feed a shown value go through followCounts,
 * which rebuilds one shared list of signal connections and announces the derived values; those are
 * computed afresh at every read. Taps on cards and rows become calls on the pending queue, changes
 * to the camera's state or routes appended to the path. A failed item is found by its id and
 * copied before the queue is changed, since its text is still needed after its removal.
 */
#include "home/HomeViewModel.h"

#include "activity/ActivityRoutes.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureRoutes.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/DailyLogsViewModel.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Scheduler.h"
#include "platform/WidgetCenter.h"
#include "services/AppEnvironment.h"
#include "settings/SettingsRoutes.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <chrono>

HomeViewModel::HomeViewModel(QObject *parent)
    : QObject(parent)
{
}

// Drops what the last call connected and connects again to the collaborators present now, so a
// replaced model stops reaching this object and no signal is followed twice. A setter must store
// its new pointer before calling this.
void HomeViewModel::followCounts()
{
    // The connections are kept as handles because the setter has already overwritten the pointer
    // to the old model by the time this runs.
    for (const auto &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    // The section is not stored, so there is nothing to update: the signal just makes its readers
    // ask again. Passing this as the context ends the connections when this object is destroyed.
    const auto changed = [this] { emit sectionChanged(); };
    if (m_dailyLogs) {
        m_connections.append(connect(m_dailyLogs, &DailyLogsViewModel::loadingChanged, this, changed));
        m_connections.append(connect(m_dailyLogs->logsModel(), &LogsListModel::countChanged, this, changed));
    }
    if (m_pendingLogs) {
        m_connections.append(
            connect(m_pendingLogs->pendingFoodsModel(), &PendingFoodsModel::countChanged, this, changed));
        m_connections.append(connect(
            m_pendingLogs->pendingExercisesModel(), &PendingExercisesModel::countChanged, this, changed));
    }
    // The day model has two effects: another chosen day changes the wording of the empty card,
    // while a turn of the date touches the streak.
    if (m_selectedDay) {
        m_connections.append(connect(
            m_selectedDay, &SelectedDayModel::dayChanged, this, &HomeViewModel::emptyStateTextChanged));
        m_connections.append(
            connect(m_selectedDay, &SelectedDayModel::todayChanged, this, &HomeViewModel::dateTurned));
    }
    // The chip's number depends on both the count and the award-or-lost flag, so either change has
    // to announce it.
    if (m_streak) {
        m_connections.append(connect(
            m_streak, &StreakViewModel::streakCountChanged, this, &HomeViewModel::streakChipCountChanged));
        m_connections.append(connect(
            m_streak, &StreakViewModel::awardOrLostChanged, this, &HomeViewModel::streakChipCountChanged));
    }
    // Swapping a collaborator can change these values without any signal from the new model, so
    // all three are announced, even when a value happens to stay the same.
    emit sectionChanged();
    emit emptyStateTextChanged();
    emit streakChipCountChanged();
}

void HomeViewModel::setDailyLogs(DailyLogsViewModel *model)
{
    // Setting the same model again must not tear down and rebuild the connections or wake the
    // bindings.
    if (m_dailyLogs == model)
        return;
    m_dailyLogs = model;
    followCounts();
    emit collaboratorsChanged();
}

void HomeViewModel::setPendingLogs(PendingLogsViewModel *queue)
{
    if (m_pendingLogs == queue)
        return;
    m_pendingLogs = queue;
    followCounts();
    emit collaboratorsChanged();
}

// No derived value reads the camera, so followCounts is not needed here; the same holds for the
// path and the widgets.
void HomeViewModel::setCamera(CameraOpenStatusViewModel *camera)
{
    m_camera = camera;
    emit collaboratorsChanged();
}

void HomeViewModel::setPathModel(PathModel *path)
{
    m_path = path;
    emit collaboratorsChanged();
}

void HomeViewModel::setSelectedDay(SelectedDayModel *model)
{
    if (m_selectedDay == model)
        return;
    m_selectedDay = model;
    followCounts();
    emit collaboratorsChanged();
}

void HomeViewModel::setStreak(StreakViewModel *streak)
{
    if (m_streak == streak)
        return;
    m_streak = streak;
    followCounts();
    emit collaboratorsChanged();
}

void HomeViewModel::setWidgets(WidgetCenter *widgets)
{
    m_widgets = widgets;
    emit collaboratorsChanged();
}

// Loading wins over the counts. With (true, true, 0, 0) the section is Hidden, with (false, true,
// 0, 0) it is Empty, and with (false, true, 0, 1) a single pending exercise is enough for Cards.
HomeViewModel::Section HomeViewModel::section(
    bool loading, bool logsEmpty, int pendingFoods, int pendingExercises)
{
    if (loading)
        return Section::Hidden;
    // Pending items of any day keep the empty card away, even when none is of this day.
    if (logsEmpty && pendingFoods == 0 && pendingExercises == 0)
        return Section::Empty;
    return Section::Cards;
}

HomeViewModel::Section HomeViewModel::section() const
{
    if (!m_dailyLogs)
        return Section::Hidden;
    // Without a queue both pending counts are 0, so the day's own log alone decides between the
    // empty card and the cards.
    return section(m_dailyLogs->loading(), m_dailyLogs->logs().isEmpty(),
        m_pendingLogs ? int(m_pendingLogs->pendingFoods().size()) : 0,
        m_pendingLogs ? int(m_pendingLogs->pendingExercises().size()) : 0);
}

// A missing day model counts as offset 0. For offset -1 and no clock the text is "Start tracking
// yesterday's meals by taking a quick picture."; with a clock the day's title takes the place of
// that word.
QString HomeViewModel::emptyStateText() const
{
    const int offset = m_selectedDay ? m_selectedDay->dayOffset() : 0;
    // Without a clock only today and yesterday can be named.
    QString day = offset == 0 ? QStringLiteral("today")
        : offset == -1        ? QStringLiteral("yesterday")
                              : QStringLiteral("that day");
    if (m_environment && m_environment->clock)
        day = SelectedDayModel::titleForDayOffset(offset, *m_environment->clock);
    return QStringLiteral("Start tracking ") + day + QStringLiteral("'s meals by taking a quick picture.");
}

// Returns 0 while the streak's flag is off, whatever the stored count is.
int HomeViewModel::streakChipCount() const
{
    if (!m_streak || !m_streak->AwardOrLost())
        return 0;
    return m_streak->streakCount();
}

// Does nothing for an unknown id or a card without a failure. The retry case leaves the item in
// the queue; every other recovery removes it first and then opens what replaces it, if anything.
void HomeViewModel::retryFood(const QString &idText)
{
    if (!m_pendingLogs)
        return;
    const QUuid id = QUuid::fromString(idText);
    const PendingFoodItem *found = m_pendingLogs->food(id);
    const LogErrorPointer failure = found ? found->cardFailure() : nullptr;
    if (!failure)
        return;
    // found points into the queue, so it must not be read after removeFood; the cases below use
    // this copy.
    const PendingFoodItem item = *found;
    switch (failure->recoveryAction()) {
    case LogErrorRecoveryAction::retry:
        // An item that carries fix info failed while fixing a food, so the fix is sent again
        // instead of a new analysis.
        if (item.state.fixInfo)
            m_pendingLogs->retryFix(*item.state.fixInfo);
        else
            m_pendingLogs->retryFood(id);
        return;
    case LogErrorRecoveryAction::openCamera:
        m_pendingLogs->removeFood(id);
        if (m_camera)
            m_camera->setOpen(true);
        return;
    case LogErrorRecoveryAction::openLabelScanner:
        m_pendingLogs->removeFood(id);
        if (m_camera) {
            // The option is set before the camera opens, so whatever reacts to the opening already
            // finds the label scanner chosen.
            m_camera->setInitialOption(CameraOption::label);
            m_camera->setOpen(true);
        }
        return;
    case LogErrorRecoveryAction::openTextEditor: {
        m_pendingLogs->removeFood(id);
        // The value can be offered as a description only when the item is of the text kind. For
        // another kind a warning is logged and no page opens.
        if (item.type.kind != PendingFoodItemType::Kind::text) {
            qWarning().noquote() << "AnalysisError.openTextEditor was returned from a non-text log query";
            return;
        }
        if (!m_path)
            return;
        LogWithTextPageLink link;
        link.initialText = item.type.value;
        // The callback lives in the route and can outlive this object, so it holds a weak pointer
        // and does nothing once the object is gone.
        QPointer<HomeViewModel> self(this);
        link.onSubmit = [self](const QString &text) {
            if (self)
                self->resubmitDescription(text);
        };
        m_path->append(RouteValue(std::move(link)));
        return;
    }
    case LogErrorRecoveryAction::editExerciseText:
        m_pendingLogs->removeFood(id);
        return;
    }
}

// A description with any visible character goes back to the queue as a new food; a blank one leads
// to manual entry.
void HomeViewModel::resubmitDescription(const QString &text)
{
    // Trimming serves the test alone: the text is passed on as typed. The date is that of the day
    // selected when the page submits, not the failed item's.
    if (!text.trimmed().isEmpty()) {
        if (m_pendingLogs)
            m_pendingLogs->addFood(QImage(), PendingFoodItemType::text(text), selectedDate());
        return;
    }
    // Nothing to analyse: the manual entry page instead, once the description page has gone.
    QPointer<PathModel> path(m_path);
    // Captures the path and not this object, so the delayed step does not depend on the view model
    // still being there.
    const auto openManualEntry = [path] {
        if (path)
            path->append(RouteValue(NilFood {}));
    };
    // The delay is nilFoodDelayMs, 700 ms; without a scheduler the page is appended at once.
    if (m_environment && m_environment->scheduler)
        m_environment->scheduler->schedule(std::chrono::milliseconds(nilFoodDelayMs), openManualEntry);
    else
        openManualEntry();
}

void HomeViewModel::deleteFood(const QString &id)
{
    if (m_pendingLogs)
        m_pendingLogs->removeFood(QUuid::fromString(id));
}

// Acts only on an item that has finished loading and holds a failure, so a second tap during a
// running retry has no effect.
void HomeViewModel::retryExercise(const QString &idText)
{
    if (!m_pendingLogs)
        return;
    const QUuid id = QUuid::fromString(idText);
    const QList<PendingExerciseItem> &items = m_pendingLogs->pendingExercises();
    const auto found = std::find_if(
        items.cbegin(), items.cend(), [&](const PendingExerciseItem &item) { return item.id == id; });
    if (found == items.cend() || found->state.isLoading || !found->state.failure)
        return;
    // Copied because removeExercise changes the list that found points into, while the text, id
    // and existing exercise are read afterwards.
    const PendingExerciseItem item = *found;
    switch (item.state.failure->recoveryAction()) {
    case LogErrorRecoveryAction::retry:
        m_pendingLogs->retryExercise(id);
        return;
    case LogErrorRecoveryAction::editExerciseText: {
        m_pendingLogs->removeExercise(id);
        if (!m_path)
            return;
        // A failed re-description reopens the logged workout it was meant to replace,
        // with the text that failed: what is sent from there replaces that workout, as a
        // retry does, instead of logging a second one beside it.
        if (item.existingExercise) {
            // Only the text is exchanged; the id and the other fields remain those of the logged
            // workout.
            Exercise original = *item.existingExercise;
            original.text = item.text;
            m_path->append(RouteValue(LogExerciseWithTextViewLink { original, true }));
            return;
        }
        // With no workout to replace, a new custom one is built around the failed text, under the
        // pending item's id.
        Exercise exercise;
        exercise.duration = 0;
        exercise.type = ExerciseType::custom;
        exercise.text = item.text;
        exercise.id = item.id;
        // The date is the present moment, not the selected day's, and keeps its default without a
        // clock.
        if (m_environment && m_environment->clock)
            exercise.date = m_environment->clock->now();
        exercise.source = Exercise::DataSource::native;
        m_path->append(RouteValue(LogExerciseWithTextViewLink { exercise, true }));
        return;
    }
    default:
        // A workout's analysis never asks for the camera or the meal description.
        qWarning().noquote() << "Unexpected recovery for a workout analysis";
        // Nothing has been removed on this path, so the card stays in the queue.
        return;
    }
}

void HomeViewModel::deleteExercise(const QString &id)
{
    if (m_pendingLogs)
        m_pendingLogs->removeExercise(QUuid::fromString(id));
}

void HomeViewModel::openLogEntry(int row)
{
    // The row comes from QML and may be out of date, while QList::at requires an index within the
    // list.
    if (!m_dailyLogs || !m_path || row < 0 || row >= m_dailyLogs->logs().size())
        return;
    const LogEntry &entry = m_dailyLogs->logs().at(row);
    if (const Food *food = entry.food()) {
        m_path->append(RouteValue(SetLogPageLink { *food, true, 1, std::nullopt }));
        return;
    }
    // An entry that is not a food must hold an exercise, since the pointer is dereferenced without
    // a test.
    const Exercise &exercise = *entry.exercise();
    if (exercise.isExternal())
        return; // a workout of the health data cannot be edited here
    // A workout that has a text, even an empty one, reopens on the description page; one without a
    // text opens the edit page.
    if (exercise.text)
        m_path->append(RouteValue(LogExerciseWithTextViewLink { exercise, true }));
    else
        m_path->append(RouteValue(EditExerciseViewLink { exercise }));
}

void HomeViewModel::streakChipTapped()
{
    AppEnvironment::tap(m_environment);
    if (!m_streak)
        return;
    // The streak is brought up to date before the popup is shown, so that it does not open on an
    // old count.
    m_streak->updateStreak();
    m_streak->setShowPopup(true);
}

void HomeViewModel::openGoals()
{
    if (m_path)
        m_path->append(RouteValue(AdjustGoalsPageLink {}));
}

void HomeViewModel::appBecameActive()
{
    // A pending food keeps the user on the chosen day, so its card does not vanish from view;
    // pending exercises do not hold the day.
    if (m_selectedDay && (!m_pendingLogs || m_pendingLogs->pendingFoods().isEmpty())) {
        m_selectedDay->setDayOffset(0);
        // The day number is the day of the month, and is set along with the offset because the
        // date may have changed while the app was inactive.
        if (m_environment && m_environment->clock)
            m_selectedDay->setDayNumber(m_environment->clock->date().day());
    }
    if (m_dailyLogs)
        m_dailyLogs->refreshHealthData();
    // The update comes before the check for a lost streak, in the same order as in dateTurned.
    if (m_streak) {
        m_streak->updateStreak();
        m_streak->checkLostStreak();
    }
}

void HomeViewModel::dateTurned()
{
    // The streak counts up to today: a new day may have begun it again or broken it.
    if (m_streak) {
        m_streak->updateStreak();
        m_streak->checkLostStreak();
    }
}

// With no day model the offset is 0, so a resubmitted description is dated today.
QDateTime HomeViewModel::selectedDate() const
{
    const int offset = m_selectedDay ? m_selectedDay->dayOffset() : 0;
    if (m_environment && m_environment->clock)
        return SelectedDayModel::dateForDayOffset(offset, *m_environment->clock);
    return {};
}

void HomeViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit collaboratorsChanged();
}

void HomeViewModel::pageShown()
{
    // The chip counts the days already stored (a restart) at once: the window may have
    // been active before the page was built, or a desktop may never activate it, and
    // the app-became-active rule would then leave it at 0.
    if (m_streak)
        m_streak->updateStreak();
    reloadWidgets();
}

void HomeViewModel::reloadWidgets()
{
    qInfo().noquote() << "reloading timelines";
    if (m_widgets)
        m_widgets->reloadAllTimelines();
}
