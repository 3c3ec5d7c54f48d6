/*
 * Builds one day's log from two kinds of source: foods and exercises read directly from the store,
 * and workouts and step counts that arrive through callbacks. A full load goes from start or
 * selectedDayChanged to loadDay, which waits for the health answers, reads the store, fills the
 * lists in applyStoredDay and makes totals and figures in publish. Other changes take shorter
 * ways: refetchDay reads only the store and keeps the last workouts, refreshHealthData keeps the
 * last stored lists, and new body measures only publish again. While m_loadInFlight is set,
 * refetchDay and bodyChanged leave the work to the load. No day is read from the store before
 * start.
 */
#include "home/DailyLogsViewModel.h"

#include "activity/HealthDataRepository.h"
#include "backend/PendingLogsViewModel.h"
#include "home/DaySummary.h"
#include "platform/Clock.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/RecordReads.h"
#include "store/StoreError.h"
#include "ui/SelectedDayModel.h"

#include <QVariantMap>

#include <algorithm>

namespace {
// Health data that cannot be reached: nobody asked, no steps, no workouts.
class NoHealthData : public DayHealthSource
{
public:
    using DayHealthSource::DayHealthSource;
    // With this answer loadDay never asks for steps and goes on with an empty workout list, so the
    // stored log still loads without health data.
    void permissionStatus(std::function<void(StepsPermission)> done) override
    {
        later([done = std::move(done)] { done(StepsPermission::notRequested); });
    }
    void requestPermission(std::function<void()> done) override { later(std::move(done)); }
    void stepCountPastFiveWeeks(std::function<void(QHash<int, qint64>)> done) override
    {
        later([done = std::move(done)] { done({}); });
    }
    void exercises(const QDateTime &, std::function<void(QList<Exercise>)> done) override
    {
        later([done = std::move(done)] { done({}); });
    }

private:
    // Queued, so an answer arrives only after the asking call has returned. With this object as
    // context, a queued answer is dropped if the object is deleted first.
    template<class F> void later(F f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); }
};
} // namespace

DailyLogsViewModel::DailyLogsViewModel(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_lastDate(clock.now())
{
}

DailyLogsViewModel::~DailyLogsViewModel() = default;

// Defined here because the header only forward-declares PersistenceController, and QPointer needs
// the complete type to hand out the pointer.
PersistenceController *DailyLogsViewModel::store() const
{
    return m_store;
}

// Only the connection is moved to the new store; nothing is read here. The next load or change
// notice reads from it.
void DailyLogsViewModel::setStore(PersistenceController *store)
{
    if (m_store == store)
        return;
    QObject::disconnect(m_storeConnection);
    m_store = store;
    if (store)
        m_storeConnection
            = connect(store, &PersistenceController::storeChanged, this, &DailyLogsViewModel::storeChanged);
    emit collaboratorsChanged();
}

void DailyLogsViewModel::setPreferences(Preferences *preferences)
{
    if (m_preferences == preferences)
        return;
    // Drops every connection from the old preferences to this object at once, the body signals and
    // the goal signals alike. Otherwise a change there would still move this day's figures.
    if (m_preferences)
        m_preferences->disconnect(this);
    m_preferences = preferences;
    if (preferences) {
        // The walking calories follow the body: a weigh-in, a new height or a switch of units
        // (which changes no figure, as the body counts as the user gave it).
        for (const auto changed : { &Preferences::weightChanged, &Preferences::heightChanged,
                 &Preferences::measurementTypeChanged, &Preferences::unitsGivenChanged })
            connect(preferences, changed, this, &DailyLogsViewModel::bodyChanged);
        // The goals and whether burned calories count move the figures, not the totals.
        for (const auto changed : { &Preferences::calorieGoalChanged, &Preferences::proteinGoalChanged,
                 &Preferences::carbsGoalChanged, &Preferences::fatsGoalChanged,
                 &Preferences::isBurnedCaloriesChanged })
            connect(preferences, changed, this, &DailyLogsViewModel::updateFigures);
    }
    updateFigures();
    emit collaboratorsChanged();
}

void DailyLogsViewModel::bodyChanged()
{
    // One save sets several of them: the day's figures are made again once, after it.
    if (m_bodyChangePending)
        return;
    // Set until the queued call runs. If a save emits weightChanged, heightChanged and
    // unitsGivenChanged, the first queues the work and the other two return early, which makes one
    // publish instead of three.
    m_bodyChangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bodyChangePending = false;
            // A load in flight publishes with the new body when it applies.
            if (m_started && m_summary && !m_loadInFlight)
                publish();
        },
        Qt::QueuedConnection);
}

void DailyLogsViewModel::setSelectedDay(SelectedDayModel *model)
{
    if (m_selectedDay == model)
        return;
    if (m_selectedDay)
        m_selectedDay->disconnect(this);
    m_selectedDay = model;
    if (model)
        connect(model, &SelectedDayModel::dayChanged, this, &DailyLogsViewModel::selectedDayChanged);
    emit collaboratorsChanged();
}

void DailyLogsViewModel::setHealthRepository(HealthDataRepository *repository)
{
    if (m_repository == repository)
        return;
    m_repository = repository;
    delete m_ownSource;
    m_ownSource = repository ? new RepositoryDaySource(*repository, this) : nullptr;
    emit collaboratorsChanged();
}

// The source is not owned. It takes precedence over the own source from the next health() call on,
// and null goes back to the own one.
void DailyLogsViewModel::setHealthSource(DayHealthSource *source)
{
    m_externalSource = source;
}

DayHealthSource *DailyLogsViewModel::health()
{
    if (m_externalSource)
        return m_externalSource;
    if (!m_ownSource)
        m_ownSource = new NoHealthData(this);
    return m_ownSource;
}

void DailyLogsViewModel::setPendingLogs(PendingLogsViewModel *queue)
{
    if (m_pendingLogs == queue)
        return;
    m_pendingLogs = queue;
    watchCorrections();
    emit collaboratorsChanged();
}

void DailyLogsViewModel::watchCorrections()
{
    // The connections are kept one by one because m_pendingLogs already points to the new queue
    // here, so the old queue's models can no longer be reached through it.
    for (const auto &connection : std::as_const(m_queueConnections))
        QObject::disconnect(connection);
    m_queueConnections.clear();
    if (!m_pendingLogs)
        return;
    PendingFoodsModel *foods = m_pendingLogs->pendingFoodsModel();
    // A row counts once its analysis has stopped and it still carries fixInfo. A row that is still
    // loading, or one that is no correction, brings nothing back.
    const auto failedCorrection = [foods](int row) {
        const PendingFoodItem &item = foods->items().at(row);
        return !item.state.isLoading && item.state.fixInfo.has_value();
    };
    // A correction hides its food until the corrected one is stored; when it fails or its
    // failed card is dismissed, the day is read again so the food shows once more.
    m_queueConnections.append(connect(foods, &QAbstractItemModel::dataChanged, this,
        [this, failedCorrection](const QModelIndex &from, const QModelIndex &to) {
            for (int row = from.row(); row <= to.row(); ++row)
                if (failedCorrection(row)) {
                    // One read restores the whole day, so the first matching row ends the search.
                    refetchDay();
                    return;
                }
        }));
    // Listens before the removal, while the rows can still be looked up in items(); afterwards
    // there would be nothing left to tell a correction by.
    m_queueConnections.append(connect(foods, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this, failedCorrection](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row)
                if (failedCorrection(row)) {
                    // Queued so that the day is read after the model has finished removing the
                    // rows, not in the middle of it.
                    QMetaObject::invokeMethod(this, &DailyLogsViewModel::refetchDay, Qt::QueuedConnection);
                    return;
                }
        }));

    // A re-described workout is hidden likewise while its analysis runs; when that fails,
    // or its failed card is dismissed, the stored workout shows again as it was.
    PendingExercisesModel *exercises = m_pendingLogs->pendingExercisesModel();
    // Same test as for foods, except that existingExercise marks the row as standing in for a
    // stored workout.
    const auto failedRedescription = [exercises](int row) {
        const PendingExerciseItem &item = exercises->items().at(row);
        return !item.state.isLoading && item.existingExercise.has_value();
    };
    m_queueConnections.append(connect(exercises, &QAbstractItemModel::dataChanged, this,
        [this, failedRedescription](const QModelIndex &from, const QModelIndex &to) {
            for (int row = from.row(); row <= to.row(); ++row)
                if (failedRedescription(row)) {
                    refetchDay();
                    return;
                }
        }));
    m_queueConnections.append(connect(exercises, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this, failedRedescription](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row)
                if (failedRedescription(row)) {
                    QMetaObject::invokeMethod(this, &DailyLogsViewModel::refetchDay, Qt::QueuedConnection);
                    return;
                }
        }));
}

// Without a selected-day model the offset is 0, so the view model shows today.
int DailyLogsViewModel::selectedOffset() const
{
    return m_selectedDay ? m_selectedDay->dayOffset() : 0;
}

QDateTime DailyLogsViewModel::selectedDate() const
{
    return SelectedDayModel::dateForDayOffset(selectedOffset(), m_clock);
}

std::pair<QDateTime, QDateTime> DailyLogsViewModel::dayBounds(const QDateTime &date, const QTimeZone &zone)
{
    const QDate day = date.toTimeZone(zone).date();
    // The end is the start of the next date rather than 24 hours later. On a day when the clocks
    // change, the span is 23 or 25 hours and still covers exactly that date.
    return { day.startOfDay(zone), day.addDays(1).startOfDay(zone) };
}

QList<Exercise> DailyLogsViewModel::mergeExercises(
    const QList<Exercise> &native, const QList<Exercise> &external)
{
    QList<Exercise> merged = native + external;
    // The sort must be stable: native entries come first in the joined list, and only a stable
    // sort keeps them ahead of external ones with the same date.
    std::stable_sort(
        merged.begin(), merged.end(), [](const Exercise &a, const Exercise &b) { return a.date > b.date; });
    return merged;
}

QList<LogEntry> DailyLogsViewModel::mergeLogs(const QList<Food> &foods, const QList<Exercise> &exercises)
{
    QList<LogEntry> merged;
    merged.reserve(foods.size() + exercises.size());
    // Foods go in first on purpose. For a food and an exercise both dated 12:00 the stable sort
    // keeps this order, so the food is listed above the exercise.
    for (const Food &food : foods)
        merged.append(LogEntry(food));
    for (const Exercise &exercise : exercises)
        merged.append(LogEntry(exercise));
    std::stable_sort(merged.begin(), merged.end(),
        [](const LogEntry &a, const LogEntry &b) { return a.date() > b.date(); });
    return merged;
}

// m_loading begins as true, so the first start() emits no signal here; the first change seen
// outside is loading going off.
void DailyLogsViewModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void DailyLogsViewModel::start()
{
    m_started = true;
    m_lastOffset = selectedOffset();
    // Taking a new number drops the answers of a load still running from before this call.
    const quint64 generation = ++m_generation;
    m_loadInFlight = true;
    setLoading(true);
    // The first load waits for the steps permission, so walking calories are right at once.
    QPointer<DailyLogsViewModel> self(this);
    health()->permissionStatus([self, generation](StepsPermission status) {
        if (!self)
            return;
        self->m_stepsStatus = status;
        emit self->stepsChanged();
        // A day picked while the permission was awaited has already begun its own load under a
        // higher number. This answer then only updates the status and must not start a second
        // load.
        if (generation == self->m_generation)
            self->loadDay(self->selectedDate());
    });
}

void DailyLogsViewModel::selectedDayChanged()
{
    // The week's bars and the weekday follow the picked day at once.
    emit stepsChanged();
    if (!m_started)
        return;
    const int offset = selectedOffset();
    const int old = m_lastOffset;
    // Stored before the early returns, so the next signal is compared with the latest offset even
    // when nothing is loaded now.
    m_lastOffset = offset;
    if (offset == old) {
        // Today again reloads only when the calendar day moved on since the last load.
        if (offset != 0)
            return;
        const QTimeZone zone = m_clock.timeZone();
        // Compares calendar dates in the clock's zone. With today loaded on the 3rd and the signal
        // coming on the 4th, the offset is 0 both times but the dates differ, so the day is loaded
        // again.
        if (m_lastDate.toTimeZone(zone).date() == m_clock.date())
            return;
    }
    qInfo().noquote() << "new date" << offset;
    loadDay(selectedDate());
}

void DailyLogsViewModel::loadDay(const QDateTime &date)
{
    const quint64 generation = ++m_generation;
    m_loadInFlight = true;
    // Set before the health data is asked for, because fetchStoredDay takes its day from here. The
    // number check in apply ensures that it is still this load's date when the store is read.
    m_lastDate = date;
    setLoading(true);
    qInfo().noquote() << "fetching for day:" << date.toString(Qt::ISODate);

    QPointer<DailyLogsViewModel> self(this);
    // Runs last, after the health answers. Reading the store this late picks up entries saved
    // during the wait, and foods and workouts change to the new day together.
    const auto apply = [self, generation](const QList<Exercise> &external) {
        if (!self || generation != self->m_generation)
            return;
        // Cleared before the read, so that after a failed read a later store change can get
        // through refetchDay.
        self->m_loadInFlight = false;
        QList<Food> foods;
        QList<Exercise> native;
        if (!self->fetchStoredDay(foods, native))
            return; // the lists keep the previous day and loading stays on
        self->m_externalExercises = external;
        self->applyStoredDay(foods, native);
    };
    health()->exercises(date, [self, generation, apply](const QList<Exercise> &external) {
        if (!self || generation != self->m_generation)
            return;
        // Workouts are asked for whatever the permission, step counts only when it is granted.
        if (!self->stepsGranted()) {
            apply(external);
            return;
        }
        self->health()->stepCountPastFiveWeeks(
            [self, generation, apply, external](const QHash<int, qint64> &steps) {
                if (!self || generation != self->m_generation)
                    return;
                // Must come before apply, since publish makes the walking calories from these
                // steps.
                self->setPastMonthSteps(steps);
                apply(external);
            });
    });
}

bool DailyLogsViewModel::fetchStoredDay(QList<Food> &foods, QList<Exercise> &native) const
{
    // Having no store counts as an empty day, not as a failure: the load completes with the health
    // workouts alone.
    if (!m_store)
        return true;
    // Uses the day last loaded, not the clock's present date. A store change just after midnight
    // therefore reads the day on screen again until a new load moves it on.
    const auto [start, end] = dayBounds(m_lastDate, m_clock.timeZone());
    const auto day = [&](FetchRequest request) {
        return request.where(QStringLiteral("date"), start, Condition::GreaterOrEqual)
            .where(QStringLiteral("date"), end, Condition::Less)
            .sortedBy(QStringLiteral("date"), false);
    };
    // Both reads share one try. If the second throws, foods may already be filled, so callers must
    // discard both lists when the result is false.
    try {
        ManagedObjectContext &context = m_store->viewContext();
        foods = RecordReads::foods(context, day(FoodEntity::fetchRequest()));
        native = RecordReads::exercises(context, day(ExerciseEntity::fetchRequest()), m_store->clock());
    } catch (const StoreError &error) {
        qWarning().noquote() << "Error fetching data:" << error.localizedDescription();
        return false;
    }
    return true;
}

// Expects m_externalExercises to be set already, as it is merged in here. Loading goes off last,
// so whoever waits for that signal finds lists, totals and figures in place.
void DailyLogsViewModel::applyStoredDay(const QList<Food> &foods, const QList<Exercise> &native)
{
    m_nativeExercises = native;
    m_exercises = mergeExercises(m_nativeExercises, m_externalExercises);
    m_foods = foods;
    m_logs.setEntries(mergeLogs(m_foods, m_exercises));
    emit exercisesChanged();
    publish();
    setLoading(false);
}

void DailyLogsViewModel::setPastMonthSteps(const QHash<int, qint64> &steps)
{
    m_pastMonthSteps = steps;
    // Kept with the counts so that figureInputs can tell how many days have passed since they were
    // read.
    m_stepsToday = m_clock.date();
}

DayFigureInputs DailyLogsViewModel::figureInputs() const
{
    DayFigureInputs inputs;
    if (m_preferences)
        inputs.body = BodyMeasures::body(*m_preferences).walking();
    // Days since the steps were read; 0 when none have been read yet, as the date is then invalid.
    const qint64 moved = m_stepsToday.isValid() ? m_stepsToday.daysTo(m_clock.date()) : 0;
    if (moved == 0) {
        inputs.pastMonthSteps = m_pastMonthSteps;
    } else {
        // Read before the day turned: yesterday's count was today's.
        for (auto it = m_pastMonthSteps.cbegin(); it != m_pastMonthSteps.cend(); ++it) {
            // With steps read on the 3rd and the clock now on the 4th, moved is 1: the count at 34
            // goes to 33, the one at 0 falls out, and 34 stays empty until the next read. If the
            // clock is set back a day, 34 would become 35 and is left out.
            const qint64 index = it.key() - moved;
            if (index >= 0 && index <= 34)
                inputs.pastMonthSteps.insert(int(index), it.value());
        }
    }
    inputs.stepsGranted = stepsGranted();
    if (m_selectedDay)
        inputs.dayOffset = m_selectedDay->dayOffset();
    return inputs;
}

void DailyLogsViewModel::publish()
{
    const DayFigureInputs inputs = figureInputs();
    m_summary = DaySummary::daySummary(m_foods, m_exercises, inputs);
    // Comes after m_summary is set, as it reads the totals from there, and before
    // summaryDataChanged, so that listeners find figures that match the new totals.
    updateFigures();
    emit summaryDataChanged();
    emit stepsChanged();
}

void DailyLogsViewModel::storeChanged(const QStringList &entities)
{
    // Changes to other entities cannot alter the log, so they cause no read.
    if (!entities.contains(FoodEntity::entityDescription().name)
        && !entities.contains(ExerciseEntity::entityDescription().name))
        return;
    refetchDay();
}

// The one place the stored day is read again after a change. It follows the store's
// general change notice today; a notice that names the changed days can narrow it here.
void DailyLogsViewModel::refetchDay()
{
    // A load in flight reads the store when it applies, so it brings this change too.
    if (!m_started || m_loadInFlight)
        return;
    QList<Food> foods;
    QList<Exercise> native;
    if (!fetchStoredDay(foods, native))
        return;
    applyStoredDay(foods, native);
}

void DailyLogsViewModel::refreshHealthData()
{
    // Takes the current number without raising it, so a refresh does not cancel a day load, while
    // a later load makes this refresh's workouts and steps void.
    const quint64 generation = m_generation;
    QPointer<DailyLogsViewModel> self(this);
    health()->permissionStatus([self, generation](StepsPermission status) {
        if (!self)
            return;
        // Taken over even if another day has been loaded since, because the permission does not
        // belong to a day.
        self->m_stepsStatus = status;
        emit self->stepsChanged();
        if (status != StepsPermission::granted) {
            // Steps that may no longer be shown leave the day's walking calories too.
            if (generation == self->m_generation && self->m_summary && !self->m_loadInFlight)
                self->publish();
            return;
        }
        self->health()->stepCountPastFiveWeeks([self, generation](const QHash<int, qint64> &steps) {
            if (!self)
                return;
            const QDateTime date = self->selectedDate();
            self->health()->exercises(date, [self, generation, steps](const QList<Exercise> &workouts) {
                // A day load started since then brings its own health data.
                if (!self || generation != self->m_generation)
                    return;
                // The steps were held back until the workouts arrived, so both enter the totals in
                // a single publish.
                self->setPastMonthSteps(steps);
                self->m_externalExercises = workouts;
                self->m_exercises = mergeExercises(self->m_nativeExercises, workouts);
                self->m_logs.setEntries(mergeLogs(self->m_foods, self->m_exercises));
                emit self->exercisesChanged();
                self->publish();
            });
        });
    });
}

void DailyLogsViewModel::requestStepsAccess()
{
    QPointer<DailyLogsViewModel> self(this);
    // The callback does not tell how the request ended; refreshHealthData finds out by reading the
    // permission again.
    health()->requestPermission([self] {
        if (self)
            self->refreshHealthData();
    });
}

void DailyLogsViewModel::removeFood(const QString &id)
{
    removeFood(QUuid::fromString(id));
}

void DailyLogsViewModel::removeExercise(const QString &id)
{
    removeExercise(QUuid::fromString(id));
}

void DailyLogsViewModel::removeFood(const QUuid &id)
{
    QList<LogEntry> entries = m_logs.entries();
    entries.removeIf([&](const LogEntry &entry) { return entry.id() == id; });
    m_logs.setEntries(entries);
    // The food must leave m_foods too, because refreshHealthData builds the list from it again and
    // would bring the entry back.
    m_foods.removeIf([&](const Food &food) { return food.id == id; });
}

void DailyLogsViewModel::removeExercise(const QUuid &id)
{
    QList<LogEntry> entries = m_logs.entries();
    entries.removeIf([&](const LogEntry &entry) { return entry.id() == id; });
    m_logs.setEntries(entries);
    if (m_exercises.removeIf([&](const Exercise &exercise) { return exercise.id == id; }) > 0)
        emit exercisesChanged();
}

void DailyLogsViewModel::updateFigures()
{
    // Without preferences the default goals apply and burned calories are not added; before the
    // first publish the totals count as zeros.
    const DayGoals goals = m_preferences ? m_preferences->dayGoals() : DayGoals {};
    const bool addBurned = m_preferences && m_preferences->isBurnedCalories();
    const DayFigures figures = DayFigures::of(
        goals, m_summary.value_or(SummaryData {}), burnedCaloriesAsPreferenceSays(addBurned));
    // publish and each goal signal end up here, so equal figures are held back and the cards are
    // told only of real changes.
    if (figures == m_figures)
        return;
    m_figures = figures;
    emit figuresChanged();
}

// Worked out on each read through figureInputs, so the step index follows the clock even if no new
// steps were read since midnight.
qint64 DailyLogsViewModel::selectedDaySteps() const
{
    return DaySummary::selectedDaySteps(figureInputs());
}

QList<qint64> DailyLogsViewModel::weekSteps() const
{
    return DaySummary::weekSteps(figureInputs());
}

QVariantList DailyLogsViewModel::weekStepsVariant() const
{
    QVariantList list;
    for (qint64 steps : weekSteps())
        list.append(steps);
    return list;
}

QString DailyLogsViewModel::stepsPermissionText() const
{
    // There is no default case, so a compiler can warn when a new status has no text. notRequested
    // leaves the switch and takes the final return.
    switch (m_stepsStatus) {
    case StepsPermission::granted:
        return QStringLiteral("granted");
    case StepsPermission::noData:
        return QStringLiteral("noData");
    case StepsPermission::notRequested:
        break;
    }
    return QStringLiteral("notRequested");
}

// No selected day gives nullopt rather than 0, since 0 stands for Sunday. The remainder turns Qt's
// Sunday, 7, into 0 and leaves Monday 1 to Saturday 6 as they are.
std::optional<int> DailyLogsViewModel::selectedWeekdayIndex() const
{
    if (!m_selectedDay)
        return std::nullopt;
    // Qt counts Monday 1 to Sunday 7; the card counts Sunday 0 to Saturday 6.
    return selectedDate().toTimeZone(m_clock.timeZone()).date().dayOfWeek() % 7;
}

QVariant DailyLogsViewModel::selectedWeekdayIndexVariant() const
{
    const std::optional<int> index = selectedWeekdayIndex();
    // A QVariant holding nullptr reaches QML as null, while an empty QVariant would arrive as
    // undefined.
    return index ? QVariant(*index) : QVariant::fromValue(nullptr);
}

// Each read makes a new list of copies, so changes made by the reader do not reach m_exercises.
QVariantList DailyLogsViewModel::exercisesVariant() const
{
    QVariantList list;
    list.reserve(m_exercises.size());
    for (const Exercise &exercise : m_exercises)
        list.append(QVariant::fromValue(exercise));
    return list;
}
