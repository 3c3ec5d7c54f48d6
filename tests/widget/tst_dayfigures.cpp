#include "MainWindowFixture.h"

#include "model/Numbers.h"
#include "platform/HealthStore.h"
#include "platform/WidgetCenter.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "widget/DataManager.h"
#include "widget/WidgetHost.h"
#include "widget/WidgetViewModel.h"

#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

constexpr qint64 kTop = std::numeric_limits<qint64>::max();

// One food as the user logged it: calories and grams per serving, and the servings.
struct LoggedFood
{
    qint64 calories = 0;
    double quantity = 1;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
};

// A day as stored and recorded, and its figures worked out by hand.
struct Day
{
    QList<LoggedFood> foods;
    QList<qint64> runMinutes; // each a run at MET 9.5 for 70 kg: 30 minutes burn 349
    std::optional<double> workoutEnergy; // a workout in the health data, with one step
    qint64 steps = 0; // walked by 180 cm and 80 kg: 10,000 burn 454
    DayGoals goals { 2000, 60, 90, 30 };

    qint64 eaten = 0;
    qint64 burned = 0;
    qint64 leftAdded = 0; // burned calories added to the budget
    qint64 leftNotAdded = 0;
    qint64 proteinEaten = 0;
    qint64 carbsEaten = 0;
    qint64 fatsEaten = 0;
};

// What a card draws: its shown texts in order.
QStringList shownTexts(QQuickItem *item)
{
    QStringList texts;
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return texts;
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems())
        texts += shownTexts(child);
    return texts;
}

// The same as one line, as a reader of the screen takes it in, so a failed comparison
// shows what each page drew against what it should have.
QString drawn(QQuickItem *item)
{
    return shownTexts(item).join(QStringLiteral(" | "));
}

QString line(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | "));
}

QString magnitude(qint64 figure)
{
    return QString::number(Numbers::magnitude(figure));
}

// What the widget cards' calories ring draws of a day: the calories left or over.
QStringList ring(qint64 left)
{
    return { magnitude(left),
        left < 0 ? QStringLiteral("Calories <b>over</b>") : QStringLiteral("Calories left") };
}

// What a nutrient row of the widget cards draws: the grams left or over, and the words.
QStringList nutrientRow(const QString &name, qint64 eaten, qint64 goal)
{
    const qint64 left = Numbers::subtract(goal, eaten);
    QStringList row { magnitude(left) + QLatin1Char('g') };
    if (eaten > goal)
        row << name << QStringLiteral("over");
    else
        row << name + QStringLiteral(" left");
    return row;
}

QStringList nutrientRows(const Day &day)
{
    return nutrientRow(QStringLiteral("Protein"), day.proteinEaten, day.goals.protein)
        + nutrientRow(QStringLiteral("Carbs"), day.carbsEaten, day.goals.carbs)
        + nutrientRow(QStringLiteral("Fats"), day.fatsEaten, day.goals.fats);
}

// What home's macronutrient card draws: grams left or over ("–" without a goal).
QStringList macroCard(const QString &name, qint64 eaten, qint64 goal)
{
    if (goal <= 0)
        return { QStringLiteral("–"), name + QStringLiteral(" left") };
    const qint64 left = Numbers::subtract(goal, eaten);
    if (left < 0)
        return { magnitude(left) + QLatin1Char('g'), name, QStringLiteral(" over") };
    return { magnitude(left) + QLatin1Char('g'), name + QStringLiteral(" left") };
}

} // namespace

Q_DECLARE_METATYPE(Day)

// The day's figures wherever the user reads them agree, read from what each page draws:
// home's calories and macronutrient cards on the real home page in the real main window,
// the Settings tab's two widget previews, and the two widget windows over the same app
// group, on days with fractional servings, over budget, and at the 64-bit limits, with the
// burned-calories preference off and on. The app keeps its data in the data root's files as
// it does when run, so the widgets read what the app wrote.
class TestDayFigures : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The two widgets, each in its window, over the app's data root.
    struct Widget
    {
        WidgetViewModel model;
        std::unique_ptr<WidgetHost> host;
        QQmlApplicationEngine engine;
        QQuickWindow *window = nullptr;
    };
    std::unique_ptr<Widget> m_small;
    std::unique_ptr<Widget> m_medium;

    QDateTime at(QTime time) const { return QDateTime(Clock::today(), time); }

    // The widget program's window of that kind, showing what its host loads.
    std::unique_ptr<Widget> openWidget(WidgetHost::Kind kind)
    {
        auto widget = std::make_unique<Widget>();
        WidgetSources sources = WidgetSources::defaults();
        sources.clock = &Clock::current();
        const QString kindName
            = kind == WidgetHost::Kind::small ? QStringLiteral("small") : QStringLiteral("medium");
        widget->host = std::make_unique<WidgetHost>(kind, sources, &widget->model,
            QStringLiteral("brivo-dayfigures-%1").arg(QCoreApplication::applicationPid()));
        widget->engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        widget->engine.setInitialProperties(
            { { QStringLiteral("widget"), QVariant::fromValue(&widget->model) },
                { QStringLiteral("kind"), kindName },
                { QStringLiteral("title"), WidgetHost::displayName(kind) } });
        widget->engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Widget/WidgetWindow.qml")));
        if (widget->engine.rootObjects().isEmpty())
            return nullptr;
        widget->window = qobject_cast<QQuickWindow *>(widget->engine.rootObjects().constFirst());
        if (!widget->window)
            return nullptr;
        widget->window->show();
        if (!QTest::qWaitForWindowExposed(widget->window, Deadline::ms(5000)))
            return nullptr;
        QSignalSpy published(widget->host.get(), &WidgetHost::published);
        widget->host->start();
        if (!published.wait(5000) && published.isEmpty())
            return nullptr;
        return widget;
    }
    // What a widget window draws: the small one's ring and pill, the medium one's calories card.
    static QString widgetDraws(const Widget &widget, const char *card)
    {
        return drawn(itemNamed(widget.window->contentItem(), QLatin1String(card)));
    }

    void openTab(const char *name) { clickSettled(child(name)); }

    // The window on that day: the store, the health data and the profile written as the
    // app writes them, before the window opens, with the preference as given.
    void openDay(const Day &day, bool addBurned)
    {
        closeWidgets();
        closeMainWindow();
        const WidgetSources files = WidgetSources::defaults();
        for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(files.storePath + suffix);
        removeHealthFile();
        if (day.workoutEnergy || day.steps > 0) {
            HealthStore health(HealthStore::defaultFilePath());
            health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
            const QDateTime morning = at(QTime(6, 0));
            const qint64 steps = day.workoutEnergy ? qMax<qint64>(day.steps, 1) : day.steps;
            QVERIFY(health.recordSteps(morning, morning.addSecs(60), steps));
            if (day.workoutEnergy) {
                HealthWorkout workout;
                workout.id = QUuid::createUuid();
                workout.activityType = QStringLiteral("cycling");
                workout.start = morning;
                workout.end = morning.addSecs(1800);
                workout.totalEnergyBurned = day.workoutEnergy;
                QVERIFY(health.recordWorkout(workout));
            }
        }
        openMainWindow(false, false, [&](AppContext &context) {
            Preferences &p = context.preferences();
            p.removeValues({ QStringLiteral("unitsGiven") });
            p.setMeasurementType(MeasurementType::metric);
            p.setHeight(180);
            p.setWeight(80);
            p.setCalorieGoal(day.goals.calories);
            p.setProteinGoal(day.goals.protein);
            p.setCarbsGoal(day.goals.carbs);
            p.setFatsGoal(day.goals.fats);
            p.setIsBurnedCalories(addBurned);
            for (const LoggedFood &logged : day.foods) {
                Food food;
                food.id = QUuid::createUuid();
                food.date = at(QTime(9, 0));
                food.name = QStringLiteral("Food");
                food.servingCalories = logged.calories;
                food.quantity = logged.quantity;
                food.protein = logged.protein;
                food.carbs = logged.carbs;
                food.fats = logged.fats;
                FoodActionsCoreData::addFood(context.store(), food);
            }
            for (const qint64 minutes : day.runMinutes) {
                Exercise run;
                run.id = QUuid::createUuid();
                run.date = at(QTime(7, 0));
                run.met = 9.5;
                run.weight = 70;
                run.duration = minutes;
                run.name = QStringLiteral("Run");
                run.type = ExerciseType::running;
                ExerciseActions::addExercise(context.store(), run);
            }
        });
    }
    void closeWidgets()
    {
        m_small.reset();
        m_medium.reset();
    }

private slots:
    void cleanup()
    {
        closeWidgets();
        closeMainWindow();
        removeHealthFile();
    }

    void figuresAgreeOnEveryPage_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<bool>("addBurned");
        // Each day with the burned calories left out of the budget, then added to it.
        const auto newRows = [](const char *name, const Day &day) {
            QTest::addRow("%s, burned calories not added", name) << day << false;
            QTest::addRow("%s, burned calories added", name) << day << true;
        };

        // 3 x 1.5 = 4.5 counts 5; 333 x 0.5 = 166.5 counts 167 (7.5 g, 4.5 g and 3.5 g of
        // nutrients count 8, 5 and 4); 200 x 2.25 = 450 (22.5 g, 45 g, 11.25 g count 23, 45, 11).
        Day fractional;
        fractional.foods = { { 3, 1.5 }, { 333, 0.5, 15, 9, 7 }, { 200, 2.25, 10, 20, 5 } };
        fractional.runMinutes = { 30 };
        fractional.eaten = 622;
        fractional.burned = 349;
        fractional.leftAdded = 2000 - (622 - 349);
        fractional.leftNotAdded = 2000 - 622;
        fractional.proteinEaten = 31;
        fractional.carbsEaten = 50;
        fractional.fatsEaten = 15;
        newRows("fractional servings", fractional);

        Day over;
        over.foods = { { 1300, 1, 20, 30, 10 }, { 500, 2, 5, 6, 7 } };
        over.workoutEnergy = 250.9;
        over.goals = { 2000, 20, 40, 30 };
        over.eaten = 2300;
        over.burned = 250;
        over.leftAdded = -50;
        over.leftNotAdded = -300;
        over.proteinEaten = 30;
        over.carbsEaten = 42;
        over.fatsEaten = 24;
        newRows("over budget, and over on two nutrients", over);

        Day burnedMore;
        burnedMore.foods = { { 100, 1, 5, 10, 2 } };
        burnedMore.runMinutes = { 30 };
        burnedMore.steps = 10000;
        burnedMore.eaten = 100;
        burnedMore.burned = 349 + 454;
        burnedMore.leftAdded = 2000 - (100 - 803);
        burnedMore.leftNotAdded = 1900;
        burnedMore.proteinEaten = 5;
        burnedMore.carbsEaten = 10;
        burnedMore.fatsEaten = 2;
        newRows("more burned than eaten, by a run and by steps", burnedMore);

        Day empty;
        empty.goals = { 1800, 0, 90, 30 };
        empty.leftAdded = 1800;
        empty.leftNotAdded = 1800;
        newRows("nothing logged, a nutrient goal of 0", empty);

        // A serving's figures are stored in 32 bits, but its servings are not: a food whose
        // totals pass the 64-bit range counts at the limit, and so does the day's sum; what
        // is left is then as far below the goal as a whole number goes.
        const qint64 int32Top = std::numeric_limits<qint32>::max();
        Day eatenAtLimit;
        eatenAtLimit.foods = { { int32Top, 1e10, int32Top, 0, 0 }, { 10, 1 } };
        eatenAtLimit.eaten = kTop;
        eatenAtLimit.leftAdded = 2000 - kTop;
        eatenAtLimit.leftNotAdded = 2000 - kTop;
        eatenAtLimit.proteinEaten = kTop;
        newRows("eaten at the 64-bit limit", eatenAtLimit);

        // A workout a health file reports as 1e300 kcal counts at the limit; added back to
        // the budget, what is left is held there too instead of turning negative.
        Day burnedAtLimit;
        burnedAtLimit.foods = { { 500, 1 } };
        burnedAtLimit.workoutEnergy = 1e300;
        burnedAtLimit.eaten = 500;
        burnedAtLimit.burned = kTop;
        burnedAtLimit.leftAdded = kTop;
        burnedAtLimit.leftNotAdded = 1500;
        newRows("burned at the 64-bit limit", burnedAtLimit);
    }

    void figuresAgreeOnEveryPage()
    {
        QFETCH(Day, day);
        QFETCH(bool, addBurned);
        openDay(day, addBurned);

        // The widget's reader of the log finds the rows home lists, figure for figure.
        const std::optional<CoreDataManager::TodayRows> rows
            = CoreDataManager(WidgetSources::defaults().storePath).fetchToday(Clock::current());
        QVERIFY(rows);
        QCOMPARE(rows->foods.size(), day.foods.size());
        qint64 rowCalories = 0;
        for (const Food &food : rows->foods)
            rowCalories = Numbers::add(rowCalories, food.totalCalories());
        QCOMPARE(rowCalories, day.eaten);

        // Home: the calories card follows the preference; the macronutrient cards.
        const qint64 left = addBurned ? day.leftAdded : day.leftNotAdded;
        QStringList calories { magnitude(left) };
        calories << (left < 0 ? QStringList { "Calories", " over" } : QStringList { "Calories left" });
        if (addBurned && day.burned >= 1)
            calories << QStringLiteral("+") + QString::number(day.burned);
        QTRY_COMPARE_WITH_TIMEOUT(drawn(child("caloriesCard")), line(calories), 5000);
        QCOMPARE(drawn(child("totalProteinCard")),
            line(macroCard("Protein", day.proteinEaten, day.goals.protein)));
        QCOMPARE(drawn(child("totalCarbsCard")), line(macroCard("Carbs", day.carbsEaten, day.goals.carbs)));
        QCOMPARE(drawn(child("totalFatsCard")), line(macroCard("Fat", day.fatsEaten, day.goals.fats)));

        // The widget windows follow the preference too, in both sizes.
        m_small = openWidget(WidgetHost::Kind::small);
        m_medium = openWidget(WidgetHost::Kind::medium);
        QVERIFY(m_small && m_medium);
        QTRY_COMPARE(widgetDraws(*m_small, "calorieRing"), line(ring(left)));
        QTRY_COMPARE(widgetDraws(*m_medium, "caloriesCard"), line(ring(left) + nutrientRows(day)));

        // The Settings tab's previews add what was burned whatever the preference says.
        openTab("tabSettings");
        QQuickItem *small = nullptr;
        QTRY_VERIFY((small = child("smallWidgetPreview")) && small->isVisible());
        const QStringList pill { "+", "Log your food" };
        const QStringList tiles { "Scan Food", "Barcode" };
        QTRY_COMPARE(drawn(small), line(ring(day.leftAdded) + pill));
        QCOMPARE(drawn(child("mediumWidgetPreview")), line(ring(day.leftAdded) + nutrientRows(day) + tiles));
    }
};

QTEST_MAIN(TestDayFigures)
#include "tst_dayfigures.moc"
