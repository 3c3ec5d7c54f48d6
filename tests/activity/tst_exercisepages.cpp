/*
 * Drives the page view models without any QML: a test hands them a store, a path and an exercise,
 * calls what the buttons would call, and then looks at the stored rows, the length of the path and
 * the messages. Paths are filled with placeholder pages beforehand, so the number of pages left
 * tells how many were closed. Failures come from two sides, a logger that throws in place of the
 * store, and a real database whose trigger refuses the statement. What is stored is read back
 * through a context that was reset first.
 */
#include <QtTest>

#include "StoreFixtures.h"
#include "activity/ActivityRoutes.h"
#include "activity/LogExerciseViewModel.h"
#include "activity/LogExerciseWithTextViewModel.h"
#include "activity/SetExerciseIntensityViewModel.h"
#include "capture/CaptureServices.h"
#include "platform/Haptics.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/ExerciseActions.h"
#include "store/Persistence.h"
#include "ui/PageEnvironment.h"
#include "ui/PathModel.h"
#include "ui/RouteTable.h"
#include "ui/SelectedDayModel.h"

// The chooser, the intensity page and the description page: what they write to the
// store, what they queue and how many pages they leave.
class TestExercisePages : public QObject
{
    Q_OBJECT

    // A store writer whose deletes fail with the given code.
    class FailingLogger : public ExerciseLogger
    {
    public:
        explicit FailingLogger(int code)
            : m_code(code)
        {
        }
        void add(const Exercise &) override
        {
            throw StoreError(QStringLiteral("SQLite"), m_code, QStringLiteral("disk I/O error"));
        }
        void update(const Exercise &) override
        {
            throw StoreError(QStringLiteral("SQLite"), m_code, QStringLiteral("disk I/O error"));
        }
        void remove(const Exercise &) override
        {
            // Code 404 stands for the store's own "not found" error, which the pages treat
            // differently from other failures; the other codes become a plain SQLite error.
            throw m_code == 404
                ? ExerciseActions::notFoundError()
                : StoreError(QStringLiteral("SQLite"), m_code, QStringLiteral("disk I/O error"));
        }

    private:
        int m_code;
    };

    // A path with n pages on it, so pops can be counted.
    static void fill(PathModel &path, int n)
    {
        // The kind of page does not matter here, since only the count is looked at.
        for (int i = 0; i < n; ++i)
            path.append(RouteValue(LogExerciseViewLink {}));
    }

    static QList<Exercise> stored(ScopedStore &store)
    {
        // The reset comes before the fetch so that objects the context still holds, with changes
        // that were not saved, do not pass for what is stored. A test must not go on using an
        // entity it fetched before this call.
        store.context().reset();
        return EntityConversions::exercises(
            store.context().fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()),
            store.controller().clock());
    }

    static std::unique_ptr<Preferences> preferences(MeasurementType unit, qint64 weight)
    {
        // Each call makes up a new file name in the temporary folder, so tests do not see one
        // another's preferences. The weight is given in the unit passed along with it, pounds for
        // imperial.
        auto prefs = std::make_unique<Preferences>(std::make_shared<KeyValueSuite>(
            QDir::temp().filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".json"))));
        prefs->setMeasurementType(unit);
        prefs->setWeight(weight);
        return prefs;
    }

private slots:
    void chooserMakesANewExercise_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("weightPreference");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("met");
        QTest::addColumn<QString>("name");
        // The preference becomes whole kilograms: 150 pounds are 68.04 kg and give 68, and 1
        // pound, 0.45 kg, gives 0. The MET column is the value of the kind's line at the middle
        // intensity, 9.5 for running and 3.5 for lifting.
        QTest::newRow("run, imperial 150") << "running" << false << qint64(150) << 68.0 << 9.5 << "Run";
        QTest::newRow("lifting, imperial 1")
            << "weightLifting" << false << qint64(1) << 0.0 << 3.5 << "Weight lifting";
        QTest::newRow("run, metric 70") << "running" << true << qint64(70) << 70.0 << 9.5 << "Run";
        QTest::newRow("described") << "custom" << true << qint64(70) << 70.0 << 0.0 << "Describe";
    }
    void chooserMakesANewExercise()
    {
        QFETCH(QString, type);
        QFETCH(bool, metric);
        QFETCH(qint64, weightPreference);
        auto prefs
            = preferences(metric ? MeasurementType::metric : MeasurementType::imperial, weightPreference);
        SelectedDayModel day;
        day.setDayOffset(-1);
        PathModel path;
        LogExerciseViewModel chooser;
        chooser.setPreferences(prefs.get());
        chooser.setSelectedDay(&day);
        chooser.setPathModel(&path);

        const Exercise made = chooser.newExercise(*fromRaw<ExerciseType>(type));
        QTEST(made.weight, "weight");
        QTEST(made.met, "met");
        QTEST(made.name.value_or(QString()), "name");
        QCOMPARE(made.duration, qint64(15));
        QCOMPARE(made.intensity, 0.5);
        // A workout logged for an earlier day is dated to that day's last minute, here yesterday
        // at 23:59, not to the present time of day.
        QCOMPARE(made.date, SelectedDayModel::dateForDayOffset(-1));
        QCOMPARE(made.date.time(), QTime(23, 59));
        QVERIFY(!made.text && !made.externalCalories);
        // Two workouts made from the same choice get different ids, so that saving the second does
        // not touch the first one's row.
        QVERIFY(made.id != chooser.newExercise(made.type).id);

        // Unlike newExercise, which only returns a value and leaves the path alone, this opens a
        // page: the count goes from 0 to 1.
        chooser.startExercise(type);
        QCOMPARE(path.count(), 1);
        // A described workout opens an empty description page; the others the intensity page.
        QCOMPARE(path.kindAt(0),
            type == QLatin1String("custom") ? QStringLiteral("LogExerciseWithTextViewLink")
                                            : QStringLiteral("SetExerciseIntensityViewLink"));
    }

    void intensityStartsFromTheExercise()
    {
        Exercise run = sampleExercise();
        // 15 minutes is the first of the duration chips, which is why that chip is expected to be
        // selected below.
        run.duration = 15;
        SetExerciseIntensityViewModel vm;
        vm.setExercise(run);
        QCOMPARE(vm.selectedLevel(), QStringLiteral("medium"));
        QCOMPARE(vm.sliderValue(), 0.5);
        QCOMPARE(vm.minutesUserInput(), QStringLiteral("15"));
        // The label is "Add" because the page is neither focused nor opened for editing; either of
        // those turns it into "Done".
        QCOMPARE(vm.buttonLabel(), QStringLiteral("Add"));
        QVERIFY(vm.durationChips().first().toMap().value("selected").toBool());
        QCOMPARE(vm.kindTitle(), QStringLiteral("Run"));
    }

    void levelButtonsAndHaptics_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("level");
        QTest::addColumn<double>("met");
        QTest::addColumn<int>("taps");
        // A press that changes the level taps twice, once for the button and once for the crossing
        // into another level. Pressing the level that is already chosen crosses nothing and taps
        // once.
        QTest::newRow("run medium to high") << "running" << 0.5 << "high" << 23.0 << 2;
        QTest::newRow("lifting medium to high") << "weightLifting" << 0.5 << "high" << 6.0 << 2;
        QTest::newRow("medium again") << "running" << 0.5 << "medium" << 9.5 << 1;
        QTest::newRow("described gets no MET") << "custom" << 0.5 << "low" << 0.0 << 2;
    }
    void levelButtonsAndHaptics()
    {
        QFETCH(QString, type);
        QFETCH(double, start);
        QFETCH(QString, level);
        Haptics haptics;
        Exercise e = sampleExercise();
        e.type = *fromRaw<ExerciseType>(type);
        e.intensity = start;
        e.met = 8; // not what the line gives: a button always recomputes it
        SetExerciseIntensityViewModel vm;
        vm.setHaptics(&haptics);
        vm.setExercise(e);
        vm.selectIntensity(level);
        QCOMPARE(vm.selectedLevel(), level);
        QTEST(vm.exercise().met, "met");
        // The button moves the slider as well: "high" puts it at 1.0 and the exercise's intensity
        // with it, so the two cannot disagree.
        QCOMPARE(vm.sliderValue(), vm.exercise().intensity);
        QTEST(haptics.count(), "taps");
    }

    void dragTapsOnceAtEachCrossing()
    {
        Haptics haptics;
        SetExerciseIntensityViewModel vm;
        vm.setHaptics(&haptics);
        vm.setExercise(sampleExercise());
        // The first three values stay below the cut to high, 0.667 crosses it, and the last two
        // stay above, so the six changes make one tap.
        for (const double x : { 0.55, 0.6, 0.65, 0.667, 0.7, 0.9 })
            vm.sliderChanged(x);
        QCOMPARE(haptics.count(), 1);
        QCOMPARE(vm.selectedLevel(), QStringLiteral("high"));
        // The last value counts, on the upper running line: (0.4 + 0.4) * 13.5 + 9.5 = 20.3. It is
        // written with the terms of the line, so that rounding falls the same way.
        QCOMPARE(vm.exercise().met, ((0.9 - 0.5) + (0.9 - 0.5)) * 13.5 + 9.5);
    }

    void minutesAndChips()
    {
        SetExerciseIntensityViewModel vm;
        vm.setExercise(sampleExercise());
        vm.minutesChanged(QStringLiteral("5000"));
        // The exercise takes the capped duration while the field keeps what was typed; rewriting
        // the field would disturb the person still typing in it.
        QCOMPARE(vm.exercise().duration, qint64(1440));
        QCOMPARE(vm.minutesUserInput(), QStringLiteral("5000"));
        for (const QVariant &chip : vm.durationChips())
            QVERIFY(!chip.toMap().value("selected").toBool());
        // A chip works in the other direction too: it replaces the typed text, and the chip at
        // index 1 is the one for 30 minutes.
        vm.selectDuration(30);
        QCOMPARE(vm.minutesUserInput(), QStringLiteral("30"));
        QCOMPARE(vm.durationChips().at(1).toMap().value("label").toString(), QStringLiteral("30 mins"));
        QVERIFY(vm.durationChips().at(1).toMap().value("selected").toBool());
    }

    // Without the duration rule a cleared field saved a workout of 0 minutes (0 calories).
    void unsaveableMinutesKeepSaveOff_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-30";
        QTest::newRow("unreadable") << "12a";
    }
    void unsaveableMinutesKeepSaveOff()
    {
        QFETCH(QString, text);
        ScopedStore store;
        PathModel path;
        fill(path, 2);
        SetExerciseIntensityViewModel vm;
        vm.setStore(&store.controller());
        vm.setPathModel(&path);
        vm.setExercise(sampleExercise());
        vm.setFocused(true);
        vm.minutesChanged(text);
        QVERIFY(vm.canSave()); // while typing, the button only ends the focus
        QCOMPARE(vm.buttonLabel(), QStringLiteral("Done"));
        // The first save, made while the field has the focus, only ends the focus. From then on
        // the button stands for saving, and the unusable minutes turn it off with a reason.
        vm.save();
        QVERIFY(!vm.focused());
        QVERIFY(!vm.canSave());
        QVERIFY(!vm.saveBlockedReason().isEmpty());
        // Called although canSave is false, to show that save itself refuses and does not rely on
        // a disabled button: nothing is stored and both pages stay.
        vm.save();
        QVERIFY(stored(store).isEmpty());
        QCOMPARE(path.count(), 2);
    }

    void addPopsTwoAndUpdatePopsOne_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("add") << false;
        QTest::newRow("update") << true;
    }
    void addPopsTwoAndUpdatePopsOne()
    {
        QFETCH(bool, editing);
        ScopedStore store;
        Exercise e = sampleExercise();
        // An update needs its row in the store beforehand; for an add the store starts empty.
        if (editing)
            ExerciseActions::addExercise(store, e);
        PathModel path;
        fill(path, 3);
        SetExerciseIntensityViewModel vm;
        vm.setStore(&store.controller());
        vm.setPathModel(&path);
        vm.setExercise(e);
        vm.setIsHereForEditing(editing);
        QCOMPARE(vm.buttonLabel(), editing ? QStringLiteral("Done") : QStringLiteral("Add"));
        vm.selectIntensity(QStringLiteral("high"));
        vm.minutesChanged(QStringLiteral("45"));
        vm.save();
        // An add closes the intensity page and the chooser behind it, 3 to 1; an update closes
        // just its own page, 3 to 2.
        QCOMPARE(path.count(), editing ? 2 : 1);
        e.intensity = 1.0;
        e.met = 23.0;
        e.duration = 45;
        // The whole list is compared, so an update that inserted a second row instead of changing
        // the first would fail here. The expected values are those of a run at high: intensity 1.0
        // and MET 23.0.
        QCOMPARE(stored(store), QList<Exercise> { e });
    }

    void failedWritesKeepThePageOpen_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("add") << false;
        QTest::newRow("update") << true;
    }
    void failedWritesKeepThePageOpen()
    {
        QFETCH(bool, editing);
        // Any code except 404 would do, as add and update throw the same kind of error for all of
        // them.
        FailingLogger logger(10);
        PathModel path;
        fill(path, 2);
        SetExerciseIntensityViewModel vm;
        vm.setPathModel(&path);
        // The page is given a logger and no store, so its write ends in the exception.
        vm.setLogger(&logger);
        vm.setExercise(sampleExercise());
        vm.setIsHereForEditing(editing);
        vm.save();
        QCOMPARE(path.count(), 2);
        // The page says what was not done, in words; the store's own text goes to the log.
        QCOMPARE(vm.errorMessage(), QStringLiteral("Not saved: the disk could not be read or written"));
    }

    // Only success or "not stored" closes, said as a deleted food is, by its name; another
    // failure stays with its message, said instead, so a user never believes a workout gone
    // that is still logged.
    void deleteClosesOnlyOnSuccessOrNotFound_data()
    {
        QTest::addColumn<int>("failure"); // 0: none
        QTest::addColumn<bool>("closes");
        QTest::newRow("deleted") << 0 << true;
        QTest::newRow("not found") << 404 << true;
        QTest::newRow("store failure") << 10 << false;
    }
    void deleteClosesOnlyOnSuccessOrNotFound()
    {
        QFETCH(int, failure);
        QFETCH(bool, closes);
        ScopedStore store;
        const Exercise described = [] {
            Exercise e = sampleExercise();
            e.type = ExerciseType::custom;
            e.text = QStringLiteral("Rowed for 30 mins");
            return e;
        }();
        ExerciseActions::addExercise(store, described);
        // Built for each row but handed to a page only when failure is not 0; the "deleted" row
        // goes to the real store.
        FailingLogger logger(failure);

        // Both pages run against the same store, one after the other, and must behave alike for
        // the same outcome.
        for (const bool intensityPage : { true, false }) {
            PathModel path;
            fill(path, 3);
            QSignalSpy said(&path, &PathModel::said);
            if (intensityPage) {
                SetExerciseIntensityViewModel vm;
                vm.setStore(&store.controller());
                vm.setPathModel(&path);
                if (failure)
                    vm.setLogger(&logger);
                vm.setExercise(described);
                vm.setIsHereForEditing(true);
                vm.deleteExercise();
                QCOMPARE(vm.errorMessage().isEmpty(), closes);
            } else {
                // The intensity page's pass has deleted the workout in the success case, so it is
                // logged again for this page. With the failing logger the row was not touched and
                // is still there.
                if (!failure)
                    ExerciseActions::addExercise(store, described);
                LogExerciseWithTextViewModel vm;
                vm.setStore(&store.controller());
                vm.setPathModel(&path);
                if (failure)
                    vm.setLogger(&logger);
                vm.setExercise(described);
                vm.deleteExercise();
                QCOMPARE(vm.errorMessage().isEmpty(), closes);
            }
            QCOMPARE(path.count(), closes ? 2 : 3);
            // Only the real delete empties the store. In the "not found" row the page closes as
            // well, but the logger threw without removing anything, so the row remains.
            QCOMPARE(stored(store).isEmpty(), failure == 0);
            // One message for either outcome: a failure is not told twice, and a success is not
            // silent.
            QCOMPARE(said.size(), 1);
            const QString words = said.constFirst().constFirst().toString();
            // "Morning run" is the name the sample exercise brings along. It wins over the kind's
            // title, although this workout is a described one.
            if (closes)
                QCOMPARE(words, QStringLiteral("Morning run deleted"));
            else
                QVERIFY2(words.startsWith(QLatin1String("Not deleted: ")), qPrintable(words));
        }
    }

    // A deleted workout is said by the title its card on home showed: its name, else its
    // kind's; a described one without a name as an exercise. Both pages say the same.
    void aDeletedWorkoutIsSaidByItsTitle_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name"); // "-": none
        QTest::addColumn<QString>("said");
        QTest::newRow("a named run") << int(ExerciseType::running) << "Hill run"
                                     << "Hill run deleted";
        QTest::newRow("a run without a name") << int(ExerciseType::running) << "-"
                                              << "Run deleted";
        QTest::newRow("weight lifting without a name") << int(ExerciseType::weightLifting) << "-"
                                                       << "Weight lifting deleted";
        QTest::newRow("a named described workout") << int(ExerciseType::custom) << "Yoga class"
                                                   << "Yoga class deleted";
        // The title of this kind, "Describe", is the name of an action and would read wrongly as
        // "Describe deleted", so a general word takes its place.
        QTest::newRow("a described workout without a name") << int(ExerciseType::custom) << "-"
                                                            << "Exercise deleted";
        // A name made of spaces counts as no name, otherwise the message would start with a blank.
        QTest::newRow("a described workout named with spaces") << int(ExerciseType::custom) << "  "
                                                               << "Exercise deleted";
    }
    void aDeletedWorkoutIsSaidByItsTitle()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, said);
        ScopedStore store;
        Exercise workout = sampleExercise();
        workout.type = ExerciseType(type);
        // The dash stands for a missing name, so that the column can stay a plain QString and
        // still tell "none" from a name of spaces.
        workout.name = name == QLatin1String("-") ? std::nullopt : std::optional<QString>(name);
        if (workout.type == ExerciseType::custom)
            workout.text = QStringLiteral("Stretched for 30 mins");
        for (const bool intensityPage : { true, false }) {
            // Logged anew in each pass, since the page before has deleted it.
            ExerciseActions::addExercise(store, workout);
            PathModel path;
            fill(path, 3);
            QSignalSpy spoken(&path, &PathModel::said);
            if (intensityPage) {
                SetExerciseIntensityViewModel vm;
                vm.setStore(&store.controller());
                vm.setPathModel(&path);
                vm.setExercise(workout);
                vm.setIsHereForEditing(true);
                vm.deleteExercise();
            } else {
                LogExerciseWithTextViewModel vm;
                vm.setStore(&store.controller());
                vm.setPathModel(&path);
                vm.setExercise(workout);
                vm.deleteExercise();
            }
            // Confirms the delete before the words are judged: the message must tell of something
            // that has happened.
            QVERIFY(stored(store).isEmpty());
            QCOMPARE(spoken.size(), 1);
            QCOMPARE(spoken.constFirst().constFirst().toString(), said);
        }
    }

    // The real store refusing the write (a full disk): editing or deleting a logged
    // workout keeps the page open with the store's reason, and the workout stays as it was.
    void refusedStoreKeepsThePageOpen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("intensity page: edit") << "edit";
        QTest::newRow("intensity page: delete") << "delete";
        QTest::newRow("described page: delete") << "describedDelete";
    }
    void refusedStoreKeepsThePageOpen()
    {
        QFETCH(QString, action);
        ScopedStore store;
        const Exercise logged = sampleExercise();
        ExerciseActions::addExercise(store, logged);
        // The trigger makes SQLite itself abort the statement with this text, so the error takes
        // the same way up as one from a full disk. It covers a single kind of statement, UPDATE
        // for the edit and DELETE for both deletes, and it is created after the workout was
        // logged.
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON ExerciseEntity BEGIN "
                                          "SELECT RAISE(ABORT, 'database or disk is full'); END")
                               .arg(action == "edit" ? "UPDATE" : "DELETE")));
        PathModel path;
        fill(path, 3);
        QString message;
        if (action == "describedDelete") {
            LogExerciseWithTextViewModel vm;
            vm.setStore(&store.controller());
            vm.setPathModel(&path);
            vm.setExercise(logged);
            vm.deleteExercise();
            message = vm.errorMessage();
        } else {
            SetExerciseIntensityViewModel vm;
            vm.setStore(&store.controller());
            vm.setPathModel(&path);
            vm.setExercise(logged);
            vm.setIsHereForEditing(true);
            if (action == "edit") {
                // Changes the minutes so that the save has an update to send, which the trigger
                // then refuses.
                vm.minutesChanged(QStringLiteral("50"));
                vm.save();
            } else {
                vm.deleteExercise();
            }
            message = vm.errorMessage();
        }
        QCOMPARE(path.count(), 3);
        // The store's reason has to reach the person. The check looks for the part of the
        // trigger's text that names the cause and leaves the words around it free.
        QVERIFY2(message.contains(QStringLiteral("disk is full")), qPrintable(message));
        // Compared with the workout as it was logged: neither the 50 minutes nor the delete may
        // have left a trace.
        QCOMPARE(stored(store), QList<Exercise> { logged });
        QVERIFY(!store.context().hasChanges());
    }

    void backDiscardsChanges()
    {
        ScopedStore store;
        const Exercise e = sampleExercise();
        ExerciseActions::addExercise(store, e);
        PathModel path;
        fill(path, 2);
        SetExerciseIntensityViewModel vm;
        vm.setStore(&store.controller());
        vm.setPathModel(&path);
        vm.setExercise(e);
        vm.setIsHereForEditing(true);
        vm.selectIntensity(QStringLiteral("low"));
        vm.minutesChanged(QStringLiteral("90"));
        // Edits live in the page's own copy until save, so leaving needs no undo: one page is
        // closed and the stored row still equals the exercise it was opened with.
        vm.goBack();
        QCOMPARE(path.count(), 1);
        QCOMPARE(stored(store), QList<Exercise> { e });
    }

    void describedSubmission_data()
    {
        QTest::addColumn<QString>("existingText"); // "-": a new description
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<int>("popped");
        // A new description closes two pages, the description page and the chooser, and a
        // re-described one closes its own page only. The count does not depend on whether anything
        // was queued.
        QTest::newRow("new") << "-"
                             << "Ran 5 miles" << true << 2;
        // For a new description only the empty text is held back; two spaces are sent as they are.
        QTest::newRow("new, two spaces") << "-"
                                         << "  " << true << 2;
        QTest::newRow("new, empty") << "-"
                                    << "" << false << 2;
        // When re-describing, spaces and tabs at the ends do not count as a change, so nothing is
        // sent. Letter case and a line break do count, as the rows further down show, and a
        // cleared field sends nothing.
        QTest::newRow("same plus a space") << "Yoga for 60 mins"
                                           << "Yoga for 60 mins " << false << 1;
        QTest::newRow("same plus a tab") << "Yoga for 60 mins"
                                         << "\tYoga for 60 mins" << false << 1;
        QTest::newRow("cleared") << "Yoga for 60 mins"
                                 << "" << false << 1;
        QTest::newRow("changed") << "Yoga for 60 mins"
                                 << "Yoga for 90 mins" << true << 1;
        QTest::newRow("case differs") << "Yoga for 60 mins"
                                      << "yoga for 60 mins" << true << 1;
        QTest::newRow("line break counts") << "Yoga for 60 mins"
                                           << "Yoga for 60 mins\n"
                                           << true << 1;
    }
    void describedSubmission()
    {
        QFETCH(QString, existingText);
        QFETCH(QString, typed);
        QFETCH(bool, queued);
        QFETCH(int, popped);
        auto prefs = preferences(MeasurementType::imperial, 150);
        SelectedDayModel day;
        day.setDayOffset(-2);
        PathModel path;
        fill(path, 3);
        QObject dayLog; // stands in for the day's log, which answers removeExercise(id)
        LogExerciseWithTextViewModel vm;
        vm.setPathModel(&path);
        vm.setPreferences(prefs.get());
        vm.setSelectedDay(&day);
        std::optional<Exercise> existing;
        if (existingText != QLatin1String("-")) {
            existing = sampleExercise();
            existing->type = ExerciseType::custom;
            existing->text = existingText;
        }
        vm.setExercise(existing);
        // Fixes which example the page shows, so that the text expected below does not depend on a
        // random choice.
        vm.setExamplePicker([](int) { return 5; });
        // Comes after setExercise, because the prompt is expected to start from the existing
        // description, or empty for a new workout.
        vm.prepare();
        QCOMPARE(vm.workout(), QStringLiteral("Ran 5 miles in 40 mins, sweating heavily"));
        QCOMPARE(vm.prompt(), existing ? existingText : QString());
        QCOMPARE(
            vm.buttonTitle(), existing ? QStringLiteral("Edit Exercise") : QStringLiteral("Add Exercise"));

        struct Sent
        {
            QString text;
            QDateTime date;
            qint64 weight;
            std::optional<Exercise> existing;
        };
        // Collects what the page hands over instead of queueing it, so the number of requests and
        // each argument can be checked after submit.
        QList<Sent> sent;
        vm.setSubmit(
            [&](const QString &text, const QDateTime &date, qint64 weight, const std::optional<Exercise> &e) {
                sent.append({ text, date, weight, e });
            });
        vm.setPrompt(typed);
        vm.submit();
        QCOMPARE(sent.size(), queued ? 1 : 0);
        if (queued) {
            QCOMPARE(sent.first().text, typed); // exactly as typed, nothing trimmed
            // The date is that of the day chosen in the day model, two days back, for a new and
            // for a re-described workout alike.
            QCOMPARE(sent.first().date, SelectedDayModel::dateForDayOffset(-2));
            // The 150 pounds of the preferences arrive as 68 whole kilograms.
            QCOMPARE(sent.first().weight, qint64(68));
            // The existing exercise goes along, so the receiver can tell a correction from a new
            // workout; for a new one it is empty.
            QCOMPARE(sent.first().existing, existing);
        }
        QCOMPARE(path.count(), 3 - popped);
    }

    void routeValuesOfTheChooser()
    {
        const Exercise e = sampleExercise();
        QCOMPARE(SetExerciseIntensityViewLink { e }, SetExerciseIntensityViewLink { e });
        // Equal links must hash alike, or a hash lookup would miss a route that compares equal.
        QCOMPARE(qHash(SetExerciseIntensityViewLink { e }), qHash(SetExerciseIntensityViewLink { e }));
        Exercise other = e;
        // One minute more is enough to make another route: the link compares the exercise's
        // contents, not its id alone.
        other.duration += 1;
        QVERIFY(!(SetExerciseIntensityViewLink { e } == SetExerciseIntensityViewLink { other }));
        // Not the same route as editing the same exercise.
        QVERIFY(!(RouteValue(SetExerciseIntensityViewLink { e }) == RouteValue(EditExerciseViewLink { e })));
    }

    // The describe page is handed the day's log (a re-described workout leaves it at once)
    // and what its voice manager dictates with, for a new and a re-described workout.
    void describePageGetsTheDayAndDictation()
    {
        RouteTable table;
        ActivityRoutes::addPages(table);
        QObject dailyLogs;
        CaptureServices capture;
        PageEnvironment env;
        // The environment holds plain pointers to these local objects, which therefore have to
        // outlive the pages asked for below.
        env.dailyLogsObject = &dailyLogs;
        env.captureServices = &capture;
        // The first link is for a new workout, the second carries an exercise and the flag; both
        // have to get the same two objects.
        for (const LogExerciseWithTextViewLink &link :
            { LogExerciseWithTextViewLink {}, LogExerciseWithTextViewLink { sampleExercise(), true } }) {
            const std::optional<RouteTable::Page> page = table.page(RouteValue(link), env);
            QVERIFY(page);
            // Compares addresses: the page must receive this very object, as a copy or a null
            // pointer would cut it off from the day's log.
            QCOMPARE(page->properties.value(QStringLiteral("dailyLogs")).value<QObject *>(), &dailyLogs);
            QCOMPARE(page->properties.value(QStringLiteral("captureServices")).value<QObject *>(), &capture);
        }
    }
};

QTEST_MAIN(TestExercisePages)
#include "tst_exercisepages.moc"
