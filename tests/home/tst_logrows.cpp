#include "Deadline.h"
#include "TestSupport.h"
#include "activity/ActivityRoutes.h"
#include "food/FoodRoutes.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomeViewModel.h"
#include "home/LogsListModel.h"
#include "platform/Clock.h"
#include "ui/Formatting.h"
#include "ui/PathModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(LogEntry)

namespace {
const QDateTime kLogRowsNow(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());

// 1.5 servings of 310 kcal, 21 g protein, 34 g carbs and 12 g fat, less an excluded
// topping of 40 kcal, 3 g, 5 g and 2 g: 405 kcal, 27 g protein, 43.5 g carbs (shown as
// 44) and 15 g fat. Every figure differs from the others and from its per-serving value.
Food oatBowl()
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = kLogRowsNow.addSecs(-3600);
    food.name = QStringLiteral("Oat bowl");
    food.servingCalories = 310;
    food.protein = 21;
    food.carbs = 34;
    food.fats = 12;
    food.quantity = 1.5;
    FoodIngredient kept { QUuid::createUuid(), QStringLiteral("Oats"), 10, 20, 4, 150, true };
    FoodIngredient topping { QUuid::createUuid(), QStringLiteral("Syrup"), 3, 5, 2, 40, false };
    food.ingredients = QList<FoodIngredient> { kept, topping };
    return food;
}

Food namedFood(const QString &name)
{
    Food food = oatBowl();
    food.name = name;
    return food;
}

// 9.8 MET x 3.5 x 70 kg / 200 x 45 min = 540.2 kcal, at medium intensity.
Exercise nativeExercise(ExerciseType type, std::optional<QString> name = {}, std::optional<QString> text = {})
{
    Exercise exercise;
    exercise.id = QUuid::createUuid();
    exercise.date = kLogRowsNow.addSecs(-7200);
    exercise.type = type;
    exercise.name = std::move(name);
    exercise.text = std::move(text);
    exercise.duration = 45;
    exercise.met = 9.8;
    exercise.weight = 70;
    exercise.intensity = 0.5;
    return exercise;
}

// A workout of the health data: its own calorie figure (321), not the formula's (220).
Exercise externalWorkout()
{
    Exercise exercise;
    exercise.id = QUuid::createUuid();
    exercise.date = kLogRowsNow.addSecs(-10800);
    exercise.type = ExerciseType::custom;
    exercise.name = QStringLiteral("Cycling");
    exercise.duration = 30;
    exercise.met = 6;
    exercise.weight = 70;
    exercise.intensity = 0.9;
    exercise.source = Exercise::DataSource::external;
    exercise.externalCalories = 321;
    return exercise;
}

Exercise withIntensity(double intensity)
{
    Exercise exercise = nativeExercise(ExerciseType::running);
    exercise.intensity = intensity;
    return exercise;
}

QVariant role(const LogsListModel &model, int row, LogsListModel::Role role)
{
    return model.data(model.index(row), role);
}

// The texts a card shows, top to bottom and left to right, skipping hidden ones.
void collectCards(QQuickItem *item, QList<QQuickItem *> &cards)
{
    const QString name = item->objectName();
    if (name == QLatin1String("foodRow") || name == QLatin1String("exerciseRow")) {
        cards.append(item);
        return;
    }
    for (QQuickItem *child : item->childItems())
        collectCards(child, cards);
}
} // namespace

// The day's log rows as the home page shows them: every figure and text of a food or
// exercise card read back from the row model and from the cards themselves, the title
// fallbacks, badges and intensity words, and the page a tap on each kind of row opens.
class TestLogRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<DailyLogsViewModel> m_daily;
    std::unique_ptr<PathModel> m_path;
    std::unique_ptr<HomeViewModel> m_home;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;

    LogsListModel &rows() { return *m_daily->logsModel(); }

    // The real list over the day's rows in a window, its taps going to the home page's logic.
    QQuickWindow *showList()
    {
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import QtQuick.Window
            import Brivo.Home
            Window {
                id: window
                width: 390; height: 844; visible: true
                required property var rowsModel
                required property var home
                LogsList {
                    width: window.width
                    logs: window.rowsModel
                    onEntryActivated: (row) => window.home.openLogEntry(row)
                }
            })",
            QUrl());
        m_window.reset(
            component.createWithInitialProperties({ { "rowsModel", QVariant::fromValue<QObject *>(&rows()) },
                { "home", QVariant::fromValue<QObject *>(m_home.get()) } }));
        auto *window = qobject_cast<QQuickWindow *>(m_window.get());
        if (!window) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        if (!QTest::qWaitForWindowExposed(window, Deadline::ms(5000)))
            return nullptr;
        return window;
    }

    static QList<QQuickItem *> cards(QQuickWindow *window)
    {
        QList<QQuickItem *> found;
        collectCards(window->contentItem(), found);
        std::sort(found.begin(), found.end(),
            [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return found;
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<FixedClock>(kLogRowsNow, QTimeZone::utc());
        m_daily = std::make_unique<DailyLogsViewModel>(*m_clock);
        m_path = std::make_unique<PathModel>();
        m_home = std::make_unique<HomeViewModel>();
        m_home->setDailyLogs(m_daily.get());
        m_home->setPathModel(m_path.get());
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void cleanup()
    {
        m_window.reset();
        m_engine.reset();
        m_home.reset();
        m_path.reset();
        m_daily.reset();
        m_clock.reset();
    }

    // Every figure and text a card shows, as the row model hands it to the card.
    void rowRoles_data()
    {
        QTest::addColumn<LogEntry>("entry");
        QTest::addColumn<bool>("isFood");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("calories");
        QTest::addColumn<qint64>("protein");
        QTest::addColumn<qint64>("carbs");
        QTest::addColumn<qint64>("fats");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("isExternal");
        QTest::addColumn<QString>("badge");

        const qint64 none = 0;
        QTest::newRow("food: totals of the logged quantity")
            << LogEntry(oatBowl()) << true << "Oat bowl" << qint64(405) << qint64(27) << qint64(44)
            << qint64(15) << none << false << "";
        QTest::newRow("food without a name")
            << LogEntry(namedFood(QString())) << true << "Unnamed Food" << qint64(405) << qint64(27)
            << qint64(44) << qint64(15) << none << false << "";
        QTest::newRow("food named with blanks")
            << LogEntry(namedFood(QStringLiteral("   "))) << true << "   " << qint64(405) << qint64(27)
            << qint64(44) << qint64(15) << none << false << "";
        QTest::newRow("run without a name")
            << LogEntry(nativeExercise(ExerciseType::running)) << false << "Run" << qint64(540) << none
            << none << none << qint64(45) << false << "RunningIcon";
        QTest::newRow("weight lifting without a name")
            << LogEntry(nativeExercise(ExerciseType::weightLifting)) << false << "Weight lifting"
            << qint64(540) << none << none << none << qint64(45) << false << "WeightLiftIcon";
        QTest::newRow("described workout without a name")
            << LogEntry(nativeExercise(ExerciseType::custom, {}, QStringLiteral("swam laps"))) << false
            << "Describe" << qint64(540) << none << none << none << qint64(45) << false << "DescribeIcon";
        QTest::newRow("run with its own name")
            << LogEntry(nativeExercise(ExerciseType::running, QStringLiteral("Park loop"))) << false
            << "Park loop" << qint64(540) << none << none << none << qint64(45) << false << "RunningIcon";
        QTest::newRow("an empty name stays empty")
            << LogEntry(nativeExercise(ExerciseType::running, QString())) << false << "" << qint64(540)
            << none << none << none << qint64(45) << false << "RunningIcon";
        QTest::newRow("health data workout: its own calories")
            << LogEntry(externalWorkout()) << false << "Cycling" << qint64(321) << none << none << none
            << qint64(30) << true << "HealthKitLogo";
    }

    void rowRoles()
    {
        QFETCH(LogEntry, entry);
        QFETCH(bool, isFood);
        QFETCH(QString, title);
        QFETCH(qint64, calories);
        QFETCH(qint64, protein);
        QFETCH(qint64, carbs);
        QFETCH(qint64, fats);
        QFETCH(qint64, duration);
        QFETCH(bool, isExternal);
        QFETCH(QString, badge);

        LogsListModel model;
        model.setEntries({ entry });
        QCOMPARE(role(model, 0, LogsListModel::IsFoodRole).toBool(), isFood);
        QCOMPARE(role(model, 0, LogsListModel::TitleRole).toString(), title);
        QCOMPARE(
            role(model, 0, LogsListModel::TimeTextRole).toString(), Formatting::timeString(entry.date()));
        QCOMPARE(role(model, 0, LogsListModel::CaloriesRole).toLongLong(), calories);
        QCOMPARE(role(model, 0, LogsListModel::ProteinRole).toLongLong(), protein);
        QCOMPARE(role(model, 0, LogsListModel::CarbsRole).toLongLong(), carbs);
        QCOMPARE(role(model, 0, LogsListModel::FatsRole).toLongLong(), fats);
        QCOMPARE(role(model, 0, LogsListModel::DurationRole).toLongLong(), duration);
        QCOMPARE(role(model, 0, LogsListModel::IsExternalRole).toBool(), isExternal);
        QCOMPARE(role(model, 0, LogsListModel::BadgeImageRole).toString(), badge);
    }

    // The intensity word at and around its two thresholds.
    void intensityText_data()
    {
        QTest::addColumn<double>("intensity");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.0") << 0.0 << "Intensity: Low";
        QTest::newRow("0.332") << 0.332 << "Intensity: Low";
        QTest::newRow("0.333") << 0.333 << "Intensity: Medium";
        QTest::newRow("0.5") << 0.5 << "Intensity: Medium";
        QTest::newRow("0.665") << 0.665 << "Intensity: Medium";
        QTest::newRow("0.666") << 0.666 << "Intensity: High";
        QTest::newRow("1.0") << 1.0 << "Intensity: High";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "Intensity: High";
    }

    void intensityText()
    {
        QFETCH(double, intensity);
        QFETCH(QString, text);
        LogsListModel model;
        model.setEntries({ LogEntry(withIntensity(intensity)) });
        QCOMPARE(role(model, 0, LogsListModel::IntensityTextRole).toString(), text);
    }

    // What the cards themselves show for a food, a run and a health data workout: every
    // visible text in reading order. A figure wired to the wrong role shows up here.
    void cardsShowTheRows()
    {
        const Food food = oatBowl();
        const Exercise run = nativeExercise(ExerciseType::running);
        const Exercise cycling = externalWorkout();
        rows().setEntries({ LogEntry(food), LogEntry(run), LogEntry(cycling) });
        QQuickWindow *window = showList();
        QVERIFY(window);
        const QList<QQuickItem *> shown = cards(window);
        QCOMPARE(shown.size(), 3);

        const QList<QStringList> expected {
            { "Oat bowl", Formatting::timeString(food.date), "405 calories", "27g", "44g", "15g" },
            { "Run", Formatting::timeString(run.date), "540 calories", "Intensity: Medium", "45 Mins" },
            // No intensity on a workout of the health data.
            { "Cycling", Formatting::timeString(cycling.date), "321 calories", "30 Mins" },
        };
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shownTexts(shown.at(i)), expected.at(i));
        }
    }

    // A click on a row opens the page of exactly that entry: a food its detail page; a
    // native exercise its edit page, or the described-workout page when it has a
    // description (whatever its type); a health data workout nothing.
    void tapOpensThePage_data()
    {
        QTest::addColumn<LogEntry>("entry");
        QTest::addColumn<QString>("kind");
        QTest::newRow("food") << LogEntry(oatBowl()) << "SetLogPageLink";
        QTest::newRow("run") << LogEntry(nativeExercise(ExerciseType::running)) << "EditExerciseViewLink";
        QTest::newRow("weight lifting")
            << LogEntry(nativeExercise(ExerciseType::weightLifting)) << "EditExerciseViewLink";
        QTest::newRow("custom without a description")
            << LogEntry(nativeExercise(ExerciseType::custom)) << "EditExerciseViewLink";
        QTest::newRow("described workout")
            << LogEntry(nativeExercise(ExerciseType::custom, {}, QStringLiteral("swam laps")))
            << "LogExerciseWithTextViewLink";
        QTest::newRow("run with a description")
            << LogEntry(nativeExercise(ExerciseType::running, {}, QStringLiteral("ran uphill")))
            << "LogExerciseWithTextViewLink";
        QTest::newRow("health data workout") << LogEntry(externalWorkout()) << "";
    }

    void tapOpensThePage()
    {
        QFETCH(LogEntry, entry);
        QFETCH(QString, kind);
        // The entry sits between two others, so a wrong row index opens the wrong entry.
        Food before = namedFood(QStringLiteral("Before"));
        Food after = namedFood(QStringLiteral("After"));
        rows().setEntries({ LogEntry(before), entry, LogEntry(after) });
        QQuickWindow *window = showList();
        QVERIFY(window);
        const QList<QQuickItem *> shown = cards(window);
        QCOMPARE(shown.size(), 3);
        QQuickItem *card = shown.at(1);
        const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());

        if (kind.isEmpty()) {
            QCOMPARE(m_path->count(), 0);
            return;
        }
        QCOMPARE(m_path->count(), 1);
        QCOMPARE(m_path->kindAt(0), kind);
        const RouteValue &route = m_path->path().first();
        if (const auto *link = route.get<SetLogPageLink>()) {
            QCOMPARE(link->food, *entry.food());
            QVERIFY(link->vibrateOnAppear);
            QCOMPARE(link->numPagesToPop, qint64(1));
            QVERIFY(!link->initialData.has_value());
        } else if (const auto *link = route.get<EditExerciseViewLink>()) {
            QCOMPARE(link->exercise, *entry.exercise());
        } else if (const auto *link = route.get<LogExerciseWithTextViewLink>()) {
            QCOMPARE(link->exercise, std::optional<Exercise>(*entry.exercise()));
            QVERIFY(link->vibrateOnAppear);
        } else {
            QFAIL("an unexpected page was opened");
        }
    }

    // Space on a focused row opens it as a click does.
    void keyboardOpensTheRow()
    {
        const Food food = oatBowl();
        rows().setEntries({ LogEntry(nativeExercise(ExerciseType::running)), LogEntry(food) });
        QQuickWindow *window = showList();
        QVERIFY(window);
        window->requestActivate();
        const QList<QQuickItem *> shown = cards(window);
        QCOMPARE(shown.size(), 2);
        shown.at(1)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(m_path->count(), 1);
        const auto *link = m_path->path().first().get<SetLogPageLink>();
        QVERIFY(link);
        QCOMPARE(link->food, food);
    }

    // A row index the list no longer has opens nothing.
    void staleRowOpensNothing()
    {
        rows().setEntries({ LogEntry(oatBowl()) });
        m_home->openLogEntry(1);
        m_home->openLogEntry(-1);
        QCOMPARE(m_path->count(), 0);
    }
};

QTEST_MAIN(TestLogRows)
#include "tst_logrows.moc"
