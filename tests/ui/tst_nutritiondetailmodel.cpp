/*
 * Checks the figures a detail model derives from a name, an amount eaten and a goal. Each data row
 * goes in through the setters, and the test then reads back the amount left or exceeded, the over
 * flag, the progress ratio and the two label texts. A second test counts how often the one change
 * signal fires.
 */
#include "ui/NutritionDetailModel.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

class TestNutritionDetailModel : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void notifiesOnlyOnChange();
};

void TestNutritionDetailModel::figures_data()
{
    QTest::addColumn<qint64>("consumed");
    QTest::addColumn<qint64>("goal");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("over");
    QTest::addColumn<qreal>("progress");

    QTest::newRow("goal reached") << qint64(50) << qint64(50) << "0g" << false << 1.0;
    QTest::newRow("nothing eaten") << qint64(0) << qint64(50) << "50g" << false << 0.0;
    // The amount is the distance to the goal without a sign, |50 - 80| = 30, and the over flag
    // gives its direction. Progress is not capped at 1: 80 / 50 = 1.6.
    QTest::newRow("over the goal") << qint64(80) << qint64(50) << "30g" << true << 1.6;
    QTest::newRow("part way") << qint64(12) << qint64(48) << "36g" << false << 0.25;
    QTest::newRow("one over") << qint64(51) << qint64(50) << "1g" << true << 1.02;
    QTest::newRow("no goal, nothing eaten") << qint64(0) << qint64(0) << "0g" << false << 0.0;
    // A goal of 0 leaves nothing to divide by, so progress is 1 once something is eaten and 0
    // otherwise.
    QTest::newRow("no goal, something eaten") << qint64(20) << qint64(0) << "20g" << true << 1.0;
    QTest::newRow("large numbers have no grouping") << qint64(0) << qint64(12345) << "12345g" << false << 0.0;
    // The true difference, 2^64 - 1, does not fit in qint64, so the amount stops at the largest
    // qint64.
    QTest::newRow("extreme values do not overflow")
        << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::min() << "9223372036854775807g"
        << true << -1.0;
}

void TestNutritionDetailModel::figures()
{
    QFETCH(qint64, consumed);
    QFETCH(qint64, goal);
    QFETCH(QString, amount);
    QFETCH(bool, over);
    QFETCH(qreal, progress);

    NutritionDetailModel model;
    model.setName(QStringLiteral("Protein"));
    model.setGoal(goal);
    model.setConsumed(consumed);
    QCOMPARE(model.amountText(), amount);
    QCOMPARE(model.isOver(), over);
    QCOMPARE(model.progress(), progress);
    QCOMPARE(model.leftText(), QStringLiteral("Protein left"));
    QCOMPARE(model.overText(), QStringLiteral("over"));
}

void TestNutritionDetailModel::notifiesOnlyOnChange()
{
    NutritionDetailModel model;
    QSignalSpy changed(&model, &NutritionDetailModel::changed);
    model.setConsumed(10);
    model.setConsumed(10);
    model.setGoal(20);
    model.setName(QStringLiteral("Carbs"));
    model.setName(QStringLiteral("Carbs"));
    // Five calls give three signals: the repeated 10 and the repeated "Carbs" change nothing.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(model.leftText(), QStringLiteral("Carbs left"));
}

QTEST_GUILESS_MAIN(TestNutritionDetailModel)
#include "tst_nutritiondetailmodel.moc"
