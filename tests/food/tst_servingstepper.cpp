/*
 * Pins down how a serving count is turned into text, into the suffix shown after a food's name,
 * and into the next count when plus or minus is pressed. Qt Test pairs each slot ending in _data
 * with the slot of the same name: the first fills a table, the second runs once per row and reads
 * the columns by name. ServingQuantity is called with a plain double and the result is compared,
 * so rows share nothing. The walking tests feed each result into the next call, which shows that
 * the lower and upper limits hold when a button is pressed repeatedly.
 */
#include "food/ServingQuantity.h"

#include <QTest>

#include <cmath>
#include <limits>

// How a serving count reads and how the stepper moves it.
class TestServingQuantity : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << QStringLiteral("½");
        // The fraction character belongs to the double that 1.0 / 3.0 yields, so the row computes
        // it instead of typing digits. 0.3333 below is about 0.00003 away and must read as a
        // decimal.
        QTest::newRow("exact third") << 1.0 / 3.0 << QStringLiteral("⅓");
        QTest::newRow("quarter") << 0.25 << QStringLiteral("¼");
        QTest::newRow("near third is no third") << 0.3333 << QStringLiteral("0.3333");
        QTest::newRow("one and a half") << 1.5 << QStringLiteral("1.5");
        QTest::newRow("ten and a half") << 10.5 << QStringLiteral("10.5");
        QTest::newRow("two") << 2.0 << QStringLiteral("2");
        // Above one, a count that is neither whole nor a half is cut, not rounded: rounding 1.75
        // would give 2.
        QTest::newRow("fraction dropped above one") << 1.75 << QStringLiteral("1");
        QTest::newRow("1.25 reads 1") << 1.25 << QStringLiteral("1");
        QTest::newRow("three quarters") << 0.75 << QStringLiteral("0.75");
        QTest::newRow("a fifth") << 0.2 << QStringLiteral("0.2");
        // Whole counts such as 2 lose their decimals, but zero does not take that path and reads
        // "0.0".
        QTest::newRow("zero keeps a decimal") << 0.0 << QStringLiteral("0.0");
        QTest::newRow("tiny in exponent form") << 0.00001 << QStringLiteral("1e-05");
        QTest::newRow("negative half step is no half") << -1.5 << QStringLiteral("-1.5");
        // NaN compares unequal to every number, itself included, so it matches no named fraction
        // and still has to come out as some text.
        QTest::newRow("not a number") << std::nan("") << QStringLiteral("nan");
    }
    void text()
    {
        QFETCH(double, quantity);
        QFETCH(QString, text);
        QCOMPARE(ServingQuantity::text(quantity), text);
    }

    void suffix_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("suffix");
        // For exactly one the suffix is the text for two. The view model test expects
        // suffixShown() to be false at this count, so it is not displayed.
        QTest::newRow("one serving: the hidden x2") << 1.0 << QStringLiteral(" x2");
        QTest::newRow("two") << 2.0 << QStringLiteral(" x2");
        QTest::newRow("one and a half") << 1.5 << QStringLiteral(" x1.5");
        QTest::newRow("1.75 shows its whole part") << 1.75 << QStringLiteral(" x1");
        QTest::newRow("half") << 0.5 << QStringLiteral(" x½");
    }
    void suffix()
    {
        QFETCH(double, quantity);
        QFETCH(QString, suffix);
        QCOMPARE(ServingQuantity::suffix(quantity), suffix);
    }

    // Each row walks the stepper from a start with one button and lists where it lands.
    void stepper_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<double>>("steps");
        // Computed the same way as in text_data, so the expected stop is the double that reads as
        // ⅓.
        const double third = 1.0 / 3.0;
        // Halves lead down to 0.5, then come the two named stops, a third and a quarter. The
        // repeated 0.25 entries are further presses that must change nothing.
        QTest::newRow("minus from 3 to a quarter, then stays")
            << 3.0 << false << QList<double> { 2.5, 2, 1.5, 1, 0.5, third, 0.25, 0.25, 0.25 };
        QTest::newRow("plus from a quarter") << 0.25 << true << QList<double> { third, 0.5, 1, 1.5, 2 };
        // Plus adds a half below ten and a whole from ten on: 9.5 becomes 10, then 10 becomes 11.
        QTest::newRow("plus around ten") << 9.5 << true << QList<double> { 10, 11, 12 };
        // Minus changes size just above ten: 11 loses a whole, but 10 itself loses only a half and
        // lands on 9.5.
        QTest::newRow("minus around ten") << 12.0 << false << QList<double> { 11, 10, 9.5, 9 };
        // The step size follows the starting count, so 10.5 loses a whole and jumps over 10.
        QTest::newRow("minus from 10.5 by a whole") << 10.5 << false << QList<double> { 9.5 };
        QTest::newRow("plus from 25") << 25.0 << true << QList<double> { 26 };
        // Only an exact 0.5 goes down to a third. From 0.75 the ordinary half is taken off, which
        // gives 0.25 directly.
        QTest::newRow("three quarters loses half a serving") << 0.75 << false << QList<double> { 0.25, 0.25 };
        QTest::newRow("1.25 loses half a serving") << 1.25 << false << QList<double> { 0.75, 0.25, 0.25 };
        QTest::newRow("1.75 steps by halves") << 1.75 << false << QList<double> { 1.25, 0.75, 0.25 };
        // Half a serving less would leave under a quarter: the step stops at ¼.
        QTest::newRow("0.6 stops at a quarter") << 0.6 << false << QList<double> { 0.25, 0.25 };
        QTest::newRow("0.7 stops at a quarter") << 0.7 << false << QList<double> { 0.25, 0.25 };
        QTest::newRow("0.75 reaches a quarter exactly") << 0.75 << false << QList<double> { 0.25 };
        QTest::newRow("0.4 stops at a quarter") << 0.4 << false << QList<double> { 0.25, 0.25 };
        // The stop at a quarter does not lift a smaller count: 0.2 stays 0.2 and does not become
        // 0.25.
        QTest::newRow("below a quarter never goes lower") << 0.2 << false << QList<double> { 0.2, 0.2 };
        QTest::newRow("zero never goes negative") << 0.0 << false << QList<double> { 0.0 };
        // The step from a third to 0.5 needs the exact third. 0.3333 gets the ordinary half added:
        // 0.3333 + 0.5 = 0.8333.
        QTest::newRow("near third takes the general rule up") << 0.3333 << true << QList<double> { 0.8333 };
    }
    void stepper()
    {
        QFETCH(double, start);
        QFETCH(bool, up);
        QFETCH(QList<double>, steps);
        double quantity = start;
        for (double expected : steps) {
            // The result replaces the input, so a wrong step also shifts the later ones in the
            // row.
            quantity = up ? ServingQuantity::increased(quantity) : ServingQuantity::decreased(quantity);
            // The tolerance lets a tiny rounding difference pass here. stepsShowNoNoise() and
            // namedFractionsAreExact() compare without one.
            QVERIFY2(std::abs(quantity - expected) < 1e-12,
                qPrintable(QStringLiteral("got %1, wanted %2").arg(quantity).arg(expected)));
            // The second condition is for the row that starts at zero and stays there. From a
            // positive start, no step may reach zero.
            QVERIFY(quantity > 0 || quantity == start);
        }
    }

    // A step on a count that is no exact binary fraction gives the count a person would
    // write, never the subtraction's rounding error.
    void stepsShowNoNoise_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.6 minus") << 0.6 << false << 0.25 << QStringLiteral("¼");
        QTest::newRow("0.7 minus") << 0.7 << false << 0.25 << QStringLiteral("¼");
        // In binary, 0.8 - 0.5 gives 0.30000000000000004, so a bare subtraction would fail the
        // exact comparison and show the noise.
        QTest::newRow("0.8 minus") << 0.8 << false << 0.3 << QStringLiteral("0.3");
        QTest::newRow("1.1 minus") << 1.1 << false << 0.6 << QStringLiteral("0.6");
        // The count and its text differ on purpose: 0.6 + 0.5 is stored as 1.1, and the text drops
        // the fraction above one.
        QTest::newRow("0.6 plus") << 0.6 << true << 1.1 << QStringLiteral("1");
        QTest::newRow("10.3 plus") << 10.3 << true << 11.3 << QStringLiteral("11");
        QTest::newRow("10.3 minus") << 10.3 << false << 9.3 << QStringLiteral("9");
    }
    void stepsShowNoNoise()
    {
        QFETCH(double, start);
        QFETCH(bool, up);
        QFETCH(double, expected);
        QFETCH(QString, text);
        const double stepped = up ? ServingQuantity::increased(start) : ServingQuantity::decreased(start);
        // The very double the count is written as, not one a rounding error away.
        QVERIFY2(stepped == expected, qPrintable(QString::number(stepped, 'g', 17)));
        QCOMPARE(ServingQuantity::text(stepped), text);
    }

    // At the top of the range the fifteen-digit rounding would pass the largest double:
    // each step keeps a finite count, never infinity.
    void stepsStayFinite_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<double>("expected");
        // The largest double is about 1.7976931348623157e308. To fifteen digits it becomes
        // 1.79769313486232e308, which is larger and would overflow to infinity.
        const double largest = std::numeric_limits<double>::max();
        // The double just below the largest, whose fifteen digits also round up past it.
        const double belowLargest = std::nextafter(largest, 0.0);
        // Neighbouring doubles are so far apart here that adding or taking one changes nothing, so
        // each row expects its own start back.
        QTest::newRow("largest, plus") << largest << true << largest;
        QTest::newRow("largest, minus") << largest << false << largest;
        QTest::newRow("just below the largest, plus") << belowLargest << true << belowLargest;
        QTest::newRow("just below the largest, minus") << belowLargest << false << belowLargest;
        QTest::newRow("1e308, plus: written to fifteen digits") << 1e308 << true << 1e308;
    }
    void stepsStayFinite()
    {
        QFETCH(double, start);
        QFETCH(bool, up);
        QFETCH(double, expected);
        double quantity = start;
        // The second pass starts from the first result, so a count that survived one step must
        // survive the next as well.
        for (int step = 0; step < 2; ++step) {
            quantity = up ? ServingQuantity::increased(quantity) : ServingQuantity::decreased(quantity);
            // Seventeen significant digits are enough to tell any two doubles apart, so a failure
            // message shows even a last-bit difference.
            QVERIFY2(quantity == expected, qPrintable(QString::number(quantity, 'g', 17)));
        }
    }

    // The named fractions are exact doubles: the stepper lands on them exactly, so the
    // texts show the fraction characters.
    void namedFractionsAreExact()
    {
        // The fraction character appears only for the exact double, so comparing the text proves
        // more than the tolerance in stepper() can.
        QCOMPARE(ServingQuantity::text(ServingQuantity::decreased(0.5)), QStringLiteral("⅓"));
        QCOMPARE(ServingQuantity::text(ServingQuantity::decreased(ServingQuantity::decreased(0.5))),
            QStringLiteral("¼"));
        // Going up from a quarter must reach the same third as going down from a half.
        QCOMPARE(ServingQuantity::text(ServingQuantity::increased(0.25)), QStringLiteral("⅓"));
    }
};

// The guiless main creates only a QCoreApplication, so this test needs no display. The moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestServingQuantity)
#include "tst_servingstepper.moc"
