#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "model/WalkingCalories.h"
#include "platform/HealthStore.h"
#include "platform/Numbers.h"
#include "services/Preferences.h"
#include "store/FoodActionsCoreData.h"
#include "widget/WidgetDataLoader.h"

#include <QFile>
#include <QQuickItem>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <limits>

// Figures as large as a file can hold (a workout or steps another program wrote into the
// health file, a food of absurdly many servings) are drawn as the largest whole figure they
// stand for, never as one that wrapped around or fell to 0, and the home page shows the same
// calories left as the widget for the same files.
class TestHugeHealthFigures : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    static constexpr qint64 kGoal = 2000;
    static constexpr qint64 kTop = std::numeric_limits<qint64>::max();

    static QDateTime todayAt(int hour) { return QDateTime(QDate::currentDate(), QTime(hour, 0)); }
    // The health file as another program leaves it: one step that permits the data, the
    // workouts, and a step sample of `steps` written straight into its table (the store's
    // own writer takes whole counts only).
    static void writeHealthFile(const QList<double> &workouts, double steps)
    {
        removeHealthFile();
        {
            HealthStore health(HealthStore::defaultFilePath());
            health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
            QVERIFY(health.recordSteps(todayAt(5), todayAt(6), 1));
            for (const double energy : workouts)
                QVERIFY(health.recordWorkout(
                    { QUuid::createUuid(), QStringLiteral("rowing"), todayAt(7), todayAt(8), energy }));
        }
        if (steps <= 0)
            return;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(HealthStore::defaultFilePath());
            QVERIFY(db.open());
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO quantities VALUES ('B', 'steps', ?, ?, ?)"));
            insert.addBindValue(todayAt(8).toMSecsSinceEpoch());
            insert.addBindValue(todayAt(9).toMSecsSinceEpoch());
            insert.addBindValue(steps);
            QVERIFY(insert.exec());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    }
    static QString shownOn(QQuickItem *item)
    {
        return item && item->isVisible() && item->opacity() > 0 ? item->property("text").toString()
                                                                : QString();
    }

private slots:
    void cleanup()
    {
        closeMainWindow();
        removeHealthFile();
    }

    // 170 cm and 88 kg, a goal of 2000 and the burned calories added. `card` is the home
    // card's figure, `badge` its burned badge, `row` what the exercise or food row says,
    // `ring` the figure of the calories ring in Settings' widget preview.
    void hugeFiguresAreDrawnClamped_data()
    {
        QTest::addColumn<QList<double>>("workouts");
        QTest::addColumn<double>("steps");
        QTest::addColumn<double>("servings"); // of a 100-kcal food; 0 for none
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("ring");
        const QString top = QString::number(kTop);
        QTest::newRow("a workout of 1e308 kcal")
            << QList<double> { 1e308 } << 0.0 << 0.0 << top << false << "+" + top << top + " calories" << top;
        QTest::newRow("a workout of 9.3e18 kcal") << QList<double> { 9.3e18 } << 0.0 << 0.0 << top << false
                                                  << "+" + top << top + " calories" << top;
        // The steps count as the largest whole number; 2000 plus their walking calories is
        // exact on the card, and on the ring, to the last digit.
        const qint64 walking = WalkingCalories::fromSteps(kTop, MeasurementType::metric, 88, 170);
        QTest::newRow("9.3e18 steps")
            << QList<double> {} << 9.3e18 << 0.0 << QString::number(kGoal + walking) << false
            << QStringLiteral("+%1").arg(walking) << QString() << QString::number(kGoal + walking);
        // The food's calories are the largest figure; the day is that much less 2000 over.
        QTest::newRow("a food of 1.8e308 servings")
            << QList<double> {} << 0.0 << 1.8e308 << QString::number(kTop - kGoal) << true << QString()
            << top + " calories" << QString::number(kTop - kGoal);
    }
    void hugeFiguresAreDrawnClamped()
    {
        QFETCH(QList<double>, workouts);
        QFETCH(double, steps);
        QFETCH(double, servings);
        QFETCH(QString, card);
        QFETCH(bool, over);
        QFETCH(QString, badge);
        QFETCH(QString, row);
        QFETCH(QString, ring);
        writeHealthFile(workouts, steps);
        openMainWindow(false, false, [servings](AppContext &context) {
            Preferences &p = context.preferences();
            p.removeValues({ QStringLiteral("unitsGiven") });
            p.setMeasurementType(MeasurementType::metric);
            p.setHeight(170);
            p.setWeight(88);
            p.setCalorieGoal(kGoal);
            p.setIsBurnedCalories(true);
            if (servings > 0) {
                Food food = mealNow(QStringLiteral("Rice"), 100);
                food.date = todayAt(12);
                food.quantity = servings;
                FoodActionsCoreData::addFood(context.store(), food);
            }
        });

        QTRY_COMPARE(shownOn(child("caloriesFigure")), card);
        QCOMPARE(shownTexts(child("labelRow")).contains(QStringLiteral(" over")), over);
        QQuickItem *badgeItem = child("burnedBadge");
        QVERIFY(badgeItem);
        QCOMPARE(
            badgeItem->isVisible() && badgeItem->opacity() > 0 ? shownOn(child("burnedText")) : QString(),
            badge);
        if (!row.isEmpty()) {
            QQuickItem *rowItem = nullptr;
            QTRY_VERIFY((rowItem = child(servings > 0 ? "foodRow" : "exerciseRow")));
            QTRY_VERIFY2(
                shownTexts(rowItem).contains(row), qPrintable(shownTexts(rowItem).join(QLatin1Char('|'))));
        }

        // The widget, reading the same files, gives the same calories left.
        const qint64 widgetLeft
            = WidgetDataLoader(WidgetSources::defaults()).loadGeneralInfo().figures.caloriesLeft;
        QCOMPARE(QString::number(Numbers::magnitude(widgetLeft)), card);
        QCOMPARE(widgetLeft < 0, over);

        clickSettled(child("tabSettings"));
        QQuickItem *preview = nullptr;
        QTRY_VERIFY((preview = child("smallWidgetPreview")) && preview->isVisible());
        QTRY_COMPARE(shownOn(itemNamed(preview, QStringLiteral("caloriesNumber"))), ring);
        QCOMPARE(shownOn(itemNamed(child("mediumWidgetPreview"), QStringLiteral("caloriesNumber"))), ring);
    }
};

QTEST_MAIN(TestHugeHealthFigures)
#include "tst_hugehealthfigures.moc"
