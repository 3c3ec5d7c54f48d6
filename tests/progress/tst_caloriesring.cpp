/*
 * Feeds a goal and the calories left into the ring model and checks the fill, the figure and the
 * word that come out. The fill is the eaten share of the goal, while the figure drops the sign and
 * leaves it to the word to say which side of the goal it is on. Rows cover both sides of the goal
 * and a goal of 0.
 */
#include <QtTest>

#include "progress/ring/DetailInfoCaloriesModel.h"

// The calories-left ring's fill, figure and word.
class TestCaloriesRing : public QObject
{
    Q_OBJECT

private slots:
    void figures_data()
    {
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("word");
        // Progress is (goal - left) / goal: (2000 - 500) / 2000 = 0.75. It runs past 1 when over
        // the goal and below 0 when more is left than the goal.
        QTest::newRow("500 of 2000 left") << qint64(2000) << qint64(500) << 0.75 << "500"
                                          << "left";
        QTest::newRow("nothing left") << qint64(2000) << qint64(0) << 1.0 << "0"
                                      << "left";
        QTest::newRow("250 over") << qint64(2000) << qint64(-250) << 1.125 << "250"
                                  << "over";
        QTest::newRow("more left than the goal") << qint64(2000) << qint64(2500) << -0.25 << "2500"
                                                 << "left";
        QTest::newRow("goal 0, nothing eaten") << qint64(0) << qint64(0) << 0.0 << "0"
                                               << "left";
        // A goal of 0 cannot be divided by, so the fill is either empty or, once something is
        // eaten, full.
        QTest::newRow("goal 0, eaten") << qint64(0) << qint64(-300) << 1.0 << "300"
                                       << "over";
    }
    void figures()
    {
        QFETCH(qint64, goal);
        QFETCH(qint64, left);
        QFETCH(double, progress);
        QFETCH(QString, figure);
        QFETCH(QString, word);
        DetailInfoCaloriesModel model;
        // The protein, carb and fat numbers are filler that no check here reads.
        model.setData(DetailInfoWidgetData { .totalCaloriesGoal = goal,
            .caloriesLeft = left,
            .proteinConsumed = 10,
            .proteinGoal = 100,
            .carbConsumed = 20,
            .carbGoal = 200,
            .fatConsumed = 5,
            .fatGoal = 50 });
        QVERIFY(std::isfinite(model.progress()));
        QCOMPARE(model.progress(), progress);
        QCOMPARE(model.caloriesText(), figure);
        QCOMPARE(model.stateWord(), word);
        // Exactly 0 left does not count as over.
        QCOMPARE(model.isOver(), left < 0);
    }
};

QTEST_GUILESS_MAIN(TestCaloriesRing)
#include "tst_caloriesring.moc"
