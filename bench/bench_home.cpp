// The home page's day switch on five years of entries (36,520 foods, 3,652 exercises) and
// a year of hourly step samples: from the change of the selected day to the published
// summary and lists, against the same reads through the bare SQLite C API in this process;
// and the streak over five years of daily streak rows. Medians of alternating runs; each
// line prints the ratio to its reference. With BRIVO_BENCH_QUICK=1, forty days of entries
// and steps and one round.
#include "activity/HealthDataRepository.h"
#include "bench/BenchMode.h"
#include "engagement/StreakDays.h"
#include "engagement/StreakRules.h"
#include "home/DailyLogsViewModel.h"
#include "home/DayHealthSource.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "ui/SelectedDayModel.h"

#include "bench/SampleFood.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

// Five years with one leap day make 1826 days, hence 36,520 foods at twenty a day. The streak
// check in main expects exactly this count.
const int kDays = BenchSupport::scaled(5 * 365 + 1, 40);
constexpr int kFoodsPerDay = 20;
constexpr int kExerciseEvery = 2; // one exercise every other day: 913, twice: below
// An odd number of rounds has a true middle value: 41 times give index 20.
const int kRounds = BenchSupport::scaled(41);
// Even the quick run's 40 days cover the 35-day step window that main reads.
const int kStepDays = BenchSupport::scaled(365, 40);

QTextStream out(stdout);

// Fills backwards from today, so day 0 is today and the day before is day 1. Each day gets the
// same number of rows, which lets main check a loaded day by its counts alone.
void fillStore(ManagedObjectContext &context, const QDate &today, const QTimeZone &zone)
{
    for (int day = 0; day < kDays; ++day) {
        const QDateTime start = today.addDays(-day).startOfDay(zone);
        for (int i = 0; i < kFoodsPerDay; ++i) {
            auto row = context.insertNew<FoodEntity>();
            // Foods start at 01:00 and follow every 40 minutes; the last, i = 19, is 49,200
            // seconds into the day, about 13:40. That leaves enough room at both ends for an
            // hour's clock change not to push one into a neighbouring day.
            const Food food = BenchSupport::sampleFood(start.addSecs(3600 + i * 2400), i, true);
            FoodActionsCoreData::writeCommon(*row, food);
            // Ingredients are written by a separate call, so both calls are needed for a complete
            // food row.
            EntityConversions::writeIngredients(*row, food.ingredients);
        }
        // 3,652 exercises: two a day.
        for (int i = 0; i < 2; ++i) {
            auto row = context.insertNew<ExerciseEntity>();
            row->id = QUuid::createUuid();
            // The two exercises fall at 07:00 and 17:00 on a day without a clock change.
            row->date = start.addSecs(7 * 3600 + i * 36000);
            row->name = QStringLiteral("Run");
            row->type = QStringLiteral("running");
            row->duration = 30;
            row->met = 9.5;
            row->weight = 70;
            row->intensity = 0.5;
        }
        auto streak = context.insertNew<StreaksDayEnity>();
        streak->id = QUuid::createUuid();
        // Noon keeps the row on its own date even when the clocks change that day.
        streak->date = start.addSecs(12 * 3600);
        streak->hasLoggedToday = true;
        // Saving every 50 days keeps the unsaved batch at 50 * 23 = 1150 rows. The second
        // condition saves the remainder: 1826 days leave 26 after day 1799, and in a quick run of
        // 40 days it is the one save.
        if (day % 50 == 49 || day == kDays - 1)
            context.save();
    }
}

// Sixteen samples a day, one for each hour from 06 to 21, each 50 minutes long. Their values run
// from 406 to 421, so a day sums to 6616 steps.
void fillHealth(HealthStore &health, const QDate &today, const QTimeZone &zone)
{
    health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
    for (int day = 0; day < kStepDays; ++day) {
        const QDateTime start = today.addDays(-day).startOfDay(zone);
        for (int hour = 6; hour < 22; ++hour)
            health.recordSteps(start.addSecs(hour * 3600), start.addSecs(hour * 3600 + 3000), 400 + hour);
    }
}

// Sorts its own copy and returns the element at size / 2, so the list must hold at least one
// value.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The reference: the same reads, straight through the SQLite C API.
class BareReads
{
public:
    // The statements are prepared once here, so the timed calls pay just for reset, bind and step.
    // The tables must exist by now, which is why main builds this object after filling both files.
    BareReads(const QString &store, const QString &health)
    {
        sqlite3_open_v2(store.toUtf8().constData(), &m_store, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open_v2(health.toUtf8().constData(), &m_health, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(m_store,
            "SELECT id, date, name, carbs, protein, fats, ethanolCarbRatio, servingCalories, image, "
            "quantity, "
            "barcode, rating, tip1, tip2, tip3, ingredients, "
            "isBookmarked, bookmarkedDate, isOriginal, originalId FROM FoodEntity "
            "WHERE date >= ? AND date < ? ORDER BY date DESC",
            -1, &m_foods, nullptr);
        sqlite3_prepare_v2(m_store,
            "SELECT id, date, name, duration, type, text, intensity, met, weight FROM ExerciseEntity "
            "WHERE date >= ? AND date < ? ORDER BY date DESC",
            -1, &m_exercises, nullptr);
        // Plain question marks are numbered one by one, so the window start has to be bound twice,
        // as parameters 1 and 2. GROUP BY 1 groups by the first result column, the day's index in
        // the window.
        sqlite3_prepare_v2(m_health,
            "SELECT (start - ?) / 86400000, SUM(value) FROM quantities WHERE kind = 'steps' AND start >= ? "
            "AND start < ? GROUP BY 1",
            -1, &m_steps, nullptr);
        sqlite3_prepare_v2(m_health,
            "SELECT id, activityType, start, end, energy FROM workouts WHERE start >= ? AND start < ?", -1,
            &m_workouts, nullptr);
        sqlite3_prepare_v2(
            m_store, "SELECT date FROM StreaksDayEnity WHERE date IS NOT NULL", -1, &m_streak, nullptr);
    }
    ~BareReads()
    {
        // Statements go before their connections, because sqlite3_close refuses to close a
        // connection that still has unfinalized statements. Finalizing a null statement does
        // nothing.
        for (sqlite3_stmt *s : { m_foods, m_exercises, m_steps, m_workouts, m_streak })
            sqlite3_finalize(s);
        sqlite3_close(m_store);
        sqlite3_close(m_health);
    }

    // Everything a day switch reads, every column stepped over.
    qint64 day(qint64 start, qint64 end, qint64 windowStart, qint64 windowEnd)
    {
        // The sum mixes lengths, dates and numbers and has no meaning of its own; it gives the
        // reads a result to return.
        qint64 sum = 0;
        sum += rows(m_foods, start, end);
        sum += rows(m_exercises, start, end);
        sum += rows(m_workouts, start, end);
        // A statement that has been stepped must be reset before it takes new values, or the bind
        // calls fail and the old values stay.
        sqlite3_reset(m_steps);
        sqlite3_bind_int64(m_steps, 1, windowStart);
        sqlite3_bind_int64(m_steps, 2, windowStart);
        sqlite3_bind_int64(m_steps, 3, windowEnd);
        while (sqlite3_step(m_steps) == SQLITE_ROW)
            sum += sqlite3_column_int64(m_steps, 1);
        return sum;
    }

    // There is nothing to bind here; the reset alone makes the statement start again from its
    // first row.
    qint64 streakDates()
    {
        qint64 sum = 0;
        sqlite3_reset(m_streak);
        while (sqlite3_step(m_streak) == SQLITE_ROW)
            sum += sqlite3_column_int64(m_streak, 0);
        return sum;
    }

private:
    // Works for a statement whose parameters 1 and 2 are the start and the exclusive end of a date
    // range, whatever its columns are. The foods, exercises and workouts statements all have that
    // form.
    qint64 rows(sqlite3_stmt *statement, qint64 start, qint64 end)
    {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, start);
        sqlite3_bind_int64(statement, 2, end);
        qint64 sum = 0;
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Text and blobs add their length in bytes, since reading them as integers would
                // make SQLite parse them as numbers. Other values are read as integers: a real
                // loses its fraction and a null counts as 0.
                if (sqlite3_column_type(statement, c) == SQLITE_TEXT
                    || sqlite3_column_type(statement, c) == SQLITE_BLOB)
                    sum += sqlite3_column_bytes(statement, c);
                else
                    sum += sqlite3_column_int64(statement, c);
            }
        }
        return sum;
    }

    // Both handles are owned by this object and closed in the destructor, as are the statements
    // below.
    sqlite3 *m_store = nullptr;
    sqlite3 *m_health = nullptr;
    sqlite3_stmt *m_foods = nullptr;
    sqlite3_stmt *m_exercises = nullptr;
    sqlite3_stmt *m_steps = nullptr;
    sqlite3_stmt *m_workouts = nullptr;
    sqlite3_stmt *m_streak = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    // Set before the controller and the preferences are built, so the run's data goes under the
    // temporary directory.
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    // The model's diagnostic lines would swamp the figures.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));

    const Clock &clock = Clock::system();
    const QTimeZone zone = clock.timeZone();
    // Read once, then used for filling, for the windows and for the streak, so that they share one
    // idea of today.
    const QDate today = clock.date();
    PersistenceController controller(QStringLiteral("group.bench"), false);
    // The shared pointer refers to a local object, so it is cleared again at the end of main,
    // before the controller is destroyed.
    Shared<PersistenceController>::set(&controller);
    fillStore(controller.viewContext(), today, zone);
    // Nothing pending is lost here, because fillStore saves after its last day.
    controller.viewContext().reset();
    HealthStore health(root.filePath(QStringLiteral("Health.sqlite")));
    fillHealth(health, today, zone);

    Preferences preferences;
    SelectedDayModel selected;
    HKHealthDataRepository repository(&health, &clock);
    DailyLogsViewModel model(clock);
    model.setStore(&controller);
    model.setPreferences(&preferences);
    model.setSelectedDay(&selected);
    model.setHealthRepository(&repository);
    // The model gets its store, preferences, selected day and repository before it starts. The
    // wait that follows keeps the first load out of the first round's time.
    model.start();
    while (model.loading())
        QCoreApplication::processEvents();

    BareReads bare(controller.storePath(), root.filePath(QStringLiteral("Health.sqlite")));

    QList<double> appTimes, reference;
    int offset = -1;
    for (int round = 0; round < kRounds; ++round) {
        // 37 and 300 share no factor, so the 41 rounds land on 41 different days instead of
        // repeating one. Round 0 gives -1, round 8 gives -297, and round 9 wraps to -34. The
        // result stays between -1 and -300, so today is not among them.
        offset = -1 - (round * 37) % 300; // days within the year of steps
        QElapsedTimer timer;
        timer.start();
        // The change of offset sets off the load. The wait handles events as it goes, so work
        // delivered through the event loop can finish; the time therefore includes that delivery.
        selected.setDayOffset(offset);
        while (model.loading())
            QCoreApplication::processEvents();
        appTimes.append(timer.nsecsElapsed() / 1000.0);
        // Each filled day has twenty foods and two exercises, so other counts mean the load did
        // not deliver a full day and its time would be worthless.
        if (model.foods().size() != kFoodsPerDay || model.exercises().size() != 2) {
            out << "wrong day: " << model.foods().size() << " foods" << Qt::endl;
            return 1;
        }

        const QDate day = today.addDays(offset);
        const qint64 start = day.startOfDay(zone).toMSecsSinceEpoch();
        // The end is the next local midnight, not start plus 24 hours, because a day on which the
        // clocks change has 23 or 25 hours.
        const qint64 end = day.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
        const qint64 windowEnd = today.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
        // The step window is the 35 days ending today, whichever day is selected, so it is the
        // same in each round.
        const qint64 windowStart = today.addDays(-34).startOfDay(zone).toMSecsSinceEpoch();
        // Restarting here keeps the date arithmetic above out of the reference time.
        timer.restart();
        // Writing to a volatile makes the result count as used, so the compiler has to keep it.
        volatile qint64 sink = bare.day(start, end, windowStart, windowEnd);
        (void)sink;
        reference.append(timer.nsecsElapsed() / 1000.0);
    }
    const double appDay = median(appTimes);
    const double bareDay = median(reference);
    out << QStringLiteral("day switch to published summary and lists: %1 us; bare SQLite reads: %2 us; "
                          "ratio %3 (goal <= 2)")
               .arg(appDay, 0, 'f', 0)
               .arg(bareDay, 0, 'f', 0)
               .arg(appDay / bareDay, 0, 'f', 2)
        << Qt::endl;

    QList<double> streak, streakBare;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The timed part is the whole path: row dates from the store, their reduction to logged
        // days, the streak count and the week's marks. The bare reference further down reads the
        // dates and nothing more.
        const QList<QDate> days = StreakRules::loggedDays(StreakDays::rowDates(controller), today, zone);
        const int count = StreakRules::calculateStreak(days, today, false);
        const QList<StreakMark> marks = StreakRules::weekMarks(days, today);
        streak.append(timer.nsecsElapsed() / 1000.0);
        // With a row on each day the streak must equal kDays, 1826 or 40 in a quick run. weekday()
        // counts from 1 and the marks from 0, hence the minus one; today's own mark has to be set
        // too.
        if (count != kDays || !marks.at(StreakRules::weekday(today) - 1).logged) {
            out << "wrong streak: " << count << Qt::endl;
            return 1;
        }
        timer.restart();
        volatile qint64 sink = bare.streakDates();
        (void)sink;
        streakBare.append(timer.nsecsElapsed() / 1000.0);
    }
    out << QStringLiteral("streak over %1 daily rows: %2 us (goal < 5000 us for five years); bare read of "
                          "the dates: %3 us; ratio %4")
               .arg(kDays)
               .arg(median(streak), 0, 'f', 0)
               .arg(median(streakBare), 0, 'f', 0)
               .arg(median(streak) / median(streakBare), 0, 'f', 2)
        << Qt::endl;
    Shared<PersistenceController>::set(nullptr);
    return 0;
}
