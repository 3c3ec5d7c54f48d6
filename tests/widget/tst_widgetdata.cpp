#include "WidgetFixture.h"

#include "activity/HealthDataRepository.h"
#include "model/WalkingCalories.h"
#include "platform/KeyValueSuite.h"
#include "widget/DataManager.h"
#include "widget/WidgetDataLoader.h"
#include "widget/WidgetHealth.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(std::function<void(WidgetAppGroup &)>)

// The widget's figures from what the app stored: preferences, today's foods and
// exercises, steps and workouts, and the cases where it must not show figures.
class TestWidgetData : public QObject
{
    Q_OBJECT

    // 15:00 on a Tuesday, in a zone away from UTC so day bounds are not the epoch's.
    const QTimeZone m_zone { QByteArray("Europe/Berlin") };
    FixedClock m_clock { QDateTime(QDate(2026, 3, 10), QTime(15, 0), m_zone), m_zone };

    QDateTime at(int day, QTime time) const { return QDateTime(QDate(2026, 3, day), time, m_zone); }

private slots:
    void burnedCalories_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("metric 180 cm, 80 kg") << true << 80LL << 180LL << 10000LL << 454LL;
        QTest::newRow("imperial defaults: 54 kg, 167 cm") << false << 120LL << 66LL << 10000LL << 284LL;
        QTest::newRow("no steps") << false << 120LL << 66LL << 0LL << 0LL;
        // 176 lb is 79 kg and 70 in is 177 cm, both truncated.
        QTest::newRow("imperial truncates kilograms and centimetres")
            << false << 176LL << 70LL << 10000LL << 441LL;
    }
    void burnedCalories()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, weight);
        QFETCH(qint64, height);
        QFETCH(qint64, steps);
        QFETCH(qint64, expected);
        QCOMPARE(WidgetDataLoader::burnedCalories(
                     steps, metric ? MeasurementType::metric : MeasurementType::imperial, weight, height),
            expected);
    }

    void loaders_data()
    {
        QTest::addColumn<QJsonObject>("preferences");
        QTest::addColumn<std::function<void(WidgetAppGroup &)>>("fill");
        QTest::addColumn<int>("state");
        QTest::addColumn<DayFigures>("expected");

        using Fill = std::function<void(WidgetAppGroup &)>;
        const Fill nothing = [](WidgetAppGroup &) {};
        const int active = WidgetState<DetailInfoWidgetData>::active;
        // What the widget should read of the day: the goals (the defaults unless stored),
        // the calories and grams eaten and the calories burned, and whether those count.
        // Each figure follows from them by the rule, so a figure added to it needs nothing
        // here.
        const DayGoals defaultGoals { .calories = 2000, .protein = 60, .carbs = 90, .fats = 30 };
        const auto read = [](DayGoals goals, qint64 eaten, qint64 burned, BurnedCalories counted,
                              qint64 protein = 0, qint64 carbs = 0, qint64 fats = 0) {
            return DayFigures::of(goals,
                SummaryData { .burnedCalories = burned,
                    .totalCalories = eaten,
                    .totalProtein = protein,
                    .totalCarbs = carbs,
                    .totalFats = fats },
                counted);
        };
        const auto eating = [&](qint64 eaten, qint64 protein = 0, qint64 carbs = 0, qint64 fats = 0) {
            return read(defaultGoals, eaten, 0, BurnedCalories::notAdded, protein, carbs, fats);
        };
        const auto burning
            = [&](qint64 eaten, qint64 burned, qint64 protein = 0, qint64 carbs = 0, qint64 fats = 0) {
                  return read(defaultGoals, eaten, burned, BurnedCalories::added, protein, carbs, fats);
              };

        QTest::newRow("not onboarded")
            << QJsonObject {} << nothing << int(WidgetState<DetailInfoWidgetData>::notOnboarded)
            << DetailInfoWidgetData {};
        QTest::newRow("empty day") << onboardedPreferences() << nothing << active << eating(0);
        QTest::newRow("over budget") << onboardedPreferences() << Fill([this](WidgetAppGroup &g) {
            g.addFood(at(10, QTime(8, 0)), 1300, 1, 20, 30, 10);
            g.addFood(at(10, QTime(12, 0)), 500, 2, 5, 6, 7);
        }) << active << eating(1300 + 1000, 20 + 10, 30 + 12, 10 + 14);
        const Fill busyDay = [this](WidgetAppGroup &g) {
            g.addFood(at(10, QTime(9, 0)), 1800, 1, 100, 200, 50);
            g.addExercise(at(10, QTime(7, 0)), 9.5, 70, 30); // 349
            // One step (0 kcal) makes step data permitted, so the workout of 250 counts.
            g.addHealth(1, at(10, QTime(6, 0)), 250.9);
        };
        QTest::newRow("burned calories off")
            << onboardedPreferences() << busyDay << active
            << read(defaultGoals, 1800, 349 + 250, BurnedCalories::notAdded, 100, 200, 50);
        QTest::newRow("burned calories on") << onboardedPreferences({ { "isBurnedCalories", true } })
                                            << busyDay << active << burning(1800, 349 + 250, 100, 200, 50);
        QTest::newRow("steps count when burned calories are on")
            << onboardedPreferences({ { "isBurnedCalories", true },
                   { "measurementType", QJsonObject { { "metric", QJsonObject {} } } }, { "height", 180 },
                   { "weight", 80 } })
            << Fill([this](WidgetAppGroup &g) { g.addHealth(10000, at(10, QTime(10, 0))); }) << active
            << burning(0, 454);
        // Shown in metric after a switch (168 cm, 88 kg), given in imperial (66 in, 194 lb):
        // the steps burn what they burn for 167 cm and 87 kg, as before the switch.
        const QJsonObject imperial { { "imperial", QJsonObject {} } };
        QTest::newRow("a switch of units changes no figure")
            << onboardedPreferences({ { "isBurnedCalories", true },
                   { "measurementType", QJsonObject { { "metric", QJsonObject {} } } }, { "height", 168 },
                   { "weight", 88 },
                   { "unitsGiven",
                       QJsonObject { { "height", QJsonObject { { "value", 66 }, { "unit", imperial } } },
                           { "weight", QJsonObject { { "value", 194 }, { "unit", imperial } } } } } })
            << Fill([this](WidgetAppGroup &g) { g.addHealth(10000, at(10, QTime(10, 0))); }) << active
            << burning(0, 458);
        QTest::newRow("goals as stored")
            << onboardedPreferences({ { "calorieGoal", 2500 }, { "proteinGoal", 150 }, { "carbsGoal", 200 },
                   { "fatsGoal", 70 } })
            << nothing << active
            << read({ .calories = 2500, .protein = 150, .carbs = 200, .fats = 70 }, 0, 0,
                   BurnedCalories::notAdded);
        QTest::newRow("halves round away from zero")
            << onboardedPreferences()
            << Fill([this](WidgetAppGroup &g) { g.addFood(at(10, QTime(9, 0)), 3, 1.5); }) << active
            << eating(5);
        QTest::newRow("a removed ingredient never makes a food negative")
            << onboardedPreferences() << Fill([this](WidgetAppGroup &g) {
                   g.addFood(at(10, QTime(9, 0)), 100, 1, 0, 0, 0,
                       QList<FoodIngredient> { { QUuid::createUuid(), "Oil", 0, 0, 0, 150, false } });
                   g.addFood(at(10, QTime(9, 5)), 100, 1, 0, 0, 0,
                       QList<FoodIngredient> { { QUuid::createUuid(), "Oil", 0, 0, 0, 150, true } });
               })
            << active << eating(100);
        QTest::newRow("today's window ends at 23:59:59")
            << onboardedPreferences() << Fill([this](WidgetAppGroup &g) {
                   g.addFood(at(10, QTime(0, 0)), 10);
                   g.addFood(at(10, QTime(23, 59, 59, 500)), 1000);
                   g.addFood(at(9, QTime(12, 0)), 1000);
                   g.addFood(at(11, QTime(0, 0)), 1000);
               })
            << active << eating(10);
        QTest::newRow("a goal that is not a number reads as 2000")
            << onboardedPreferences({ { "calorieGoal", "lots" }, { "measurementType", "metric" } }) << nothing
            << active << eating(0);
        QTest::newRow("a goal of 0") << onboardedPreferences({ { "calorieGoal",
            0 } }) << Fill([this](WidgetAppGroup &g) { g.addFood(at(10, QTime(9, 0)), 120); })
                                     << active
                                     << read({ .calories = 0, .protein = 60, .carbs = 90, .fats = 30 }, 120,
                                            0, BurnedCalories::notAdded);
        // While the app ends an account, whatever stands at its record, the account's day is
        // not the device's to show.
        for (const char *record : { "a record", "a folder", "a dangling link" })
            QTest::addRow("an account's end under way: %s", record)
                << onboardedPreferences() << Fill([this, record](WidgetAppGroup &g) {
                       g.addFood(at(10, QTime(8, 0)), 600, 1, 20, 30, 10);
                       const QString path = g.sources().accountEndPath;
                       QVERIFY(!path.isEmpty());
                       if (qstrcmp(record, "a record") == 0) {
                           QFile file(path);
                           QVERIFY(file.open(QIODevice::WriteOnly));
                           file.write(R"({"kind":"deletion","stage":"online"})");
                       } else if (qstrcmp(record, "a folder") == 0)
                           QVERIFY(QDir().mkpath(path));
                       else
                           QVERIFY(QFile::link(path + ".gone", path));
                   })
                << int(WidgetState<DetailInfoWidgetData>::notOnboarded) << DetailInfoWidgetData {};
        QTest::newRow("no store") << onboardedPreferences() << Fill([](WidgetAppGroup &g) {
            g.closeStore();
            QFile::remove(g.sources().storePath);
        }) << int(WidgetState<DetailInfoWidgetData>::placeholder)
                                  << DetailInfoWidgetData {};
    }
    void loaders()
    {
        QFETCH(QJsonObject, preferences);
        QFETCH(std::function<void(WidgetAppGroup &)>, fill);
        QFETCH(int, state);
        QFETCH(DayFigures, expected);

        WidgetAppGroup group(&m_clock);
        group.writePreferences(preferences);
        group.store(); // the app has its store
        fill(group);
        const WidgetDataLoader loader(group.sources());
        const auto detail = loader.loadDetailInfo();
        const auto general = loader.loadGeneralInfo();
        QCOMPARE(int(detail.kind), state);
        QCOMPARE(int(general.kind), state);
        if (state == WidgetState<DetailInfoWidgetData>::active) {
            // What each card draws, by name: the medium one's eight figures, and the same two
            // calorie figures on the small one.
            QCOMPARE(detail.figures.report(DayFigureCard::detail), expected.report(DayFigureCard::detail));
            QCOMPARE(general.figures.report(DayFigureCard::general), expected.report(DayFigureCard::general));
        }
    }

    void notOnboardedNeverTouchesTheStore()
    {
        WidgetAppGroup group(&m_clock);
        group.writePreferences({ { "onboarded", false } });
        // A store that is not a database would be reported if it were opened.
        QDir().mkpath(QFileInfo(group.sources().storePath).absolutePath());
        QFile junk(group.sources().storePath);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
        junk.close();
        QTest::failOnWarning(QRegularExpression("Unresolved error"));
        QCOMPARE(WidgetDataLoader(group.sources()).loadGeneralInfo().kind,
            WidgetState<GeneralInfoData>::notOnboarded);
    }

    void unreadableSourcesGiveThePlaceholder_data()
    {
        QTest::addColumn<QByteArray>("suite");
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("logged");
        QTest::newRow("corrupt suite")
            << QByteArray("{\"onboarded\": tr") << QByteArray() << "shared preferences";
        QTest::newRow("suite of another shape")
            << QByteArray("[true]") << QByteArray() << "shared preferences";
        // Valid, but too large to be read.
        QTest::newRow("suite over the size limit")
            << QByteArray("{\"onboarded\":true}") + QByteArray(KeyValueSuite::maximumFileSize, ' ')
            << QByteArray() << "shared preferences";
        QTest::newRow("corrupt store")
            << QByteArray("{\"onboarded\":true}") << QByteArray("garbage, not SQLite") << "Unresolved error";
    }
    void unreadableSourcesGiveThePlaceholder()
    {
        QFETCH(QByteArray, suite);
        QFETCH(QByteArray, store);
        QFETCH(QString, logged);
        WidgetAppGroup group(&m_clock);
        group.writeSuite(suite);
        if (store.isEmpty()) {
            group.store();
            group.closeStore();
        } else {
            QDir().mkpath(QFileInfo(group.sources().storePath).absolutePath());
            QFile file(group.sources().storePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(store);
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        QCOMPARE(WidgetDataLoader(group.sources()).loadDetailInfo().kind,
            WidgetState<DetailInfoWidgetData>::placeholder);
    }

    // The widget counts today's steps by the app's rule: a sample counts on the day it
    // starts, for the whole day, so before and after a sample's hour the widget's steps
    // and calories left are the home page's.
    void stepsAgreeWithTheApp_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QDateTime>("sampleStart");
        QTest::addColumn<qint64>("todaySteps");
        const QDateTime nine = at(10, QTime(9, 0));
        QTest::newRow("08:00, a sample of 09:00 to 10:00") << QTime(8, 0) << nine << 4200LL;
        QTest::newRow("09:30, during the sample") << QTime(9, 30) << nine << 4200LL;
        QTest::newRow("10:30, after the sample") << QTime(10, 30) << nine << 4200LL;
        QTest::newRow("00:05, a sample begun yesterday") << QTime(0, 5) << at(9, QTime(23, 50)) << 0LL;
        QTest::newRow("23:30, a sample of tomorrow") << QTime(23, 30) << at(11, QTime(0, 0)) << 0LL;
        // A sample that starts in the day's last hour counts for that day, before and in it.
        QTest::newRow("10:00, a sample of 23:30 to 00:30") << QTime(10, 0) << at(10, QTime(23, 30)) << 4200LL;
        QTest::newRow("23:45, a sample of 23:30 to 00:30")
            << QTime(23, 45) << at(10, QTime(23, 30)) << 4200LL;
        QTest::newRow("00:15, yesterday's sample of 23:30") << QTime(0, 15) << at(9, QTime(23, 30)) << 0LL;
    }
    void stepsAgreeWithTheApp()
    {
        QFETCH(QTime, now);
        QFETCH(QDateTime, sampleStart);
        QFETCH(qint64, todaySteps);
        const FixedClock clock(QDateTime(QDate(2026, 3, 10), now, m_zone), m_zone);
        WidgetAppGroup group(&clock);
        group.writePreferences(onboardedPreferences({ { "isBurnedCalories", true } }));
        group.store();
        {
            HealthStore health(group.sources().healthPath);
            health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
            QVERIFY(health.recordSteps(sampleStart, sampleStart.addSecs(3600), 4200));
        }

        HealthStore health(group.sources().healthPath);
        const HKHealthDataRepository app(&health, &clock);
        const qint64 appSteps = app.stepCountNow(35).value(34);
        QCOMPARE(appSteps, todaySteps);
        QCOMPARE(WidgetHealth(group.sources().healthPath).readToday(clock).steps, appSteps);
        // Imperial defaults (120 lb, 66 in): the home page's walking calories for those steps.
        const qint64 walking = WalkingCalories::fromSteps(appSteps, MeasurementType::imperial, 120, 66);
        QCOMPARE(WidgetDataLoader(group.sources()).loadGeneralInfo().figures.caloriesLeft, 2000 + walking);
    }

    // Health figures as large as a file can hold (another program wrote them): the widget
    // converts them as the app's reader does and holds every sum at the 64-bit limit, so
    // it never shows a figure that wrapped around. Figures no write takes (a negative or
    // endless energy or step count) count as nothing, in the app and the widget alike.
    void absurdHealthValues_data()
    {
        QTest::addColumn<QList<double>>("workouts"); // kilocalories of each
        QTest::addColumn<double>("steps"); // today's, besides the one step that permits them
        QTest::addColumn<qint64>("eaten");
        QTest::addColumn<qint64>("left");
        const qint64 top = std::numeric_limits<qint64>::max();
        QTest::newRow("a workout of 1e308 kcal") << QList<double> { 1e308 } << 0.0 << 0LL << top;
        QTest::newRow("a workout of 9.3e18 kcal") << QList<double> { 9.3e18 } << 0.0 << 0LL << top;
        QTest::newRow("two workouts of 9e18 kcal, each in range")
            << QList<double> { 9e18, 9e18 } << 0.0 << 0LL << top;
        QTest::newRow("a workout of 1e308 kcal and 2,500 kcal eaten")
            << QList<double> { 1e308 } << 0.0 << 2500LL << top - 500;
        // 9.3e18 steps count as the largest whole number, as on the home page.
        QTest::newRow("9.3e18 steps")
            << QList<double> {} << 9.3e18 << 0LL
            << 2000 + WalkingCalories::fromSteps(top, MeasurementType::imperial, 120, 66);
        const double endless = std::numeric_limits<double>::infinity();
        QTest::newRow("a workout of -4,689 kcal") << QList<double> { -4689 } << 0.0 << 0LL << 2000LL;
        QTest::newRow("a workout of -4,689 kcal beside one of 300 kcal")
            << QList<double> { -4689, 300 } << 0.0 << 0LL << 2300LL;
        QTest::newRow("a workout of -1e308 kcal and 2,500 kcal eaten")
            << QList<double> { -1e308 } << 0.0 << 2500LL << -500LL;
        QTest::newRow("a workout of endless kcal") << QList<double> { endless } << 0.0 << 0LL << 2000LL;
        QTest::newRow("a workout of endless negative kcal")
            << QList<double> { -endless } << 0.0 << 0LL << 2000LL;
        QTest::newRow("-50,000 steps") << QList<double> {} << -50000.0 << 0LL << 2000LL;
        QTest::newRow("endless steps") << QList<double> {} << endless << 0LL << 2000LL;
    }
    void absurdHealthValues()
    {
        QFETCH(QList<double>, workouts);
        QFETCH(double, steps);
        QFETCH(qint64, eaten);
        QFETCH(qint64, left);
        WidgetAppGroup group(&m_clock);
        group.writePreferences(onboardedPreferences({ { "isBurnedCalories", true } }));
        group.store();
        if (eaten > 0)
            group.addFood(at(10, QTime(9, 0)), eaten);
        group.addHealth(1, at(10, QTime(6, 0)));
        // Written as another program would, past what the app's own writes take.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(group.sources().healthPath);
            QVERIFY(db.open());
            QSqlQuery insert(db);
            for (const double energy : workouts) {
                insert.prepare(QStringLiteral("INSERT INTO workouts VALUES (?, 'cycling', ?, ?, ?)"));
                insert.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
                insert.addBindValue(at(10, QTime(7, 0)).toMSecsSinceEpoch());
                insert.addBindValue(at(10, QTime(7, 30)).toMSecsSinceEpoch());
                insert.addBindValue(energy);
                QVERIFY(insert.exec());
            }
            if (steps != 0) {
                insert.prepare(QStringLiteral("INSERT INTO quantities VALUES ('A', 'steps', ?, ?, ?)"));
                insert.addBindValue(at(10, QTime(8, 0)).toMSecsSinceEpoch());
                insert.addBindValue(at(10, QTime(9, 0)).toMSecsSinceEpoch());
                insert.addBindValue(steps);
                QVERIFY(insert.exec());
            }
            insert = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        // What the widget reads is what the app's reader gives.
        HealthStore health(group.sources().healthPath);
        const HKHealthDataRepository app(&health, &m_clock);
        const WidgetHealth::Today today = WidgetHealth(group.sources().healthPath).readToday(m_clock);
        QCOMPARE(today.steps, app.stepCountNow(14).value(13));
        const QList<Exercise> appWorkouts = app.exercisesNow(m_clock.now());
        QCOMPARE(today.workouts.size(), appWorkouts.size());
        for (qsizetype i = 0; i < appWorkouts.size(); ++i)
            QCOMPARE(today.workouts.at(i).calories(), appWorkouts.at(i).calories());

        const WidgetDataLoader loader(group.sources());
        QCOMPARE(loader.loadGeneralInfo().figures.caloriesLeft, left);
        const DetailInfoWidgetData detail = loader.loadDetailInfo().figures;
        QCOMPARE(detail.caloriesLeft, left);
        QCOMPARE(detail.totalCaloriesGoal, qint64(2000));
    }

    void healthWorkoutsNeedStepPermission()
    {
        // Reading allowed but no step in two weeks: workouts are not counted.
        WidgetAppGroup group(&m_clock);
        group.writePreferences(onboardedPreferences({ { "isBurnedCalories", true } }));
        group.store();
        group.addHealth(0, at(10, QTime(6, 0)), 300);
        QCOMPARE(WidgetDataLoader(group.sources()).loadGeneralInfo().figures.caloriesLeft, 2000);
        group.addHealth(1, at(2, QTime(6, 0)));
        QCOMPARE(WidgetDataLoader(group.sources()).loadGeneralInfo().figures.caloriesLeft, 2300);
    }

    // Whatever state the app left its store in, a load reads it whole and changes nothing
    // beside it: never a log or an index made where there was none, which the app, gone,
    // would never remove. The app's close removes the index, then the log: a load that
    // starts as the app closes finds the log without its index, or neither.
    void loadsChangeNothing_data()
    {
        QTest::addColumn<QString>("app");
        QTest::newRow("app closed") << "closed";
        QTest::newRow("app running") << "running";
        QTest::newRow("app killed, its log and index left") << "killed";
        QTest::newRow("app closing, its index removed and its log not yet") << "closing";
    }
    void loadsChangeNothing()
    {
        QFETCH(QString, app);
        WidgetAppGroup group(&m_clock);
        group.writePreferences(onboardedPreferences({ { "isBurnedCalories", true } }));
        group.addFood(at(10, QTime(9, 0)), 400);
        group.addHealth(500, at(10, QTime(8, 0)));
        const qint64 shown = WidgetDataLoader(group.sources()).loadGeneralInfo().figures.caloriesLeft;
        const QString path = group.sources().storePath;
        QTemporaryDir copies;
        QStringList copied;
        if (app != QLatin1String("running")) {
            // The files as the running app has them: the newest row in the log only.
            for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
                if (QFile::copy(path + suffix, copies.filePath(QStringLiteral("store") + suffix)))
                    copied.append(suffix);
            QVERIFY(copied.contains(QStringLiteral("-wal")));
            group.closeStore();
            QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        }
        // Killed: the file and its log and index as they were. Closing: the file whole, the
        // log the close had copied into it, no index.
        const QStringList putBack = app == QLatin1String("killed") ? copied
            : app == QLatin1String("closing")                      ? QStringList { QStringLiteral("-wal") }
                                                                   : QStringList();
        for (const QString &suffix : putBack) {
            QFile::remove(path + suffix);
            QVERIFY(QFile::copy(copies.filePath(QStringLiteral("store") + suffix), path + suffix));
        }
        const QDir folder = QFileInfo(group.sources().storePath).dir();
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const QByteArray log = WidgetAppGroup::digest(group.sources().storePath + QStringLiteral("-wal"));
        const QByteArray store = WidgetAppGroup::digest(group.sources().storePath);
        const QByteArray suite = WidgetAppGroup::digest(group.sources().suitePath);
        const QByteArray suiteTime
            = QFileInfo(group.sources().suitePath).lastModified().toString(Qt::ISODateWithMs).toLatin1();
        const WidgetDataLoader loader(group.sources());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(loader.loadDetailInfo().kind, WidgetState<DetailInfoWidgetData>::active);
            QCOMPARE(loader.loadGeneralInfo().kind, WidgetState<GeneralInfoData>::active);
            // Every row the app stored is read: the ones in its log too.
            QCOMPARE(loader.loadGeneralInfo().figures.caloriesLeft, shown);
        }
        QCOMPARE(WidgetAppGroup::digest(group.sources().storePath), store);
        QCOMPARE(WidgetAppGroup::digest(group.sources().storePath + QStringLiteral("-wal")), log);
        // No side file is made beside a store the app closed.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        QCOMPARE(WidgetAppGroup::digest(group.sources().suitePath), suite);
        QCOMPARE(QFileInfo(group.sources().suitePath).lastModified().toString(Qt::ISODateWithMs).toLatin1(),
            suiteTime);
    }

    void noStoreIsNeverCreated()
    {
        WidgetAppGroup group(&m_clock);
        group.writePreferences(onboardedPreferences());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unresolved error"));
        WidgetDataLoader(group.sources()).loadGeneralInfo();
        QVERIFY(!QFile::exists(group.sources().storePath));
        QVERIFY(!QFile::exists(group.sources().healthPath));
    }
};

QTEST_GUILESS_MAIN(TestWidgetData)
#include "tst_widgetdata.moc"
