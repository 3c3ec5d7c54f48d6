/*
 * Checks the FoodInput functions that turn typed text into a nutrient or a name, and those that
 * turn numbers into tile texts, change texts and a health bar. Each test takes its rows from the
 * function of the same name ending in _data and reads the columns by name. For typed input, the
 * parsing or cleaning function and the error function get the same text, so a row fails if one
 * accepts what the other refuses.
 */
#include "food/FoodInput.h"

#include <QTest>

// What the food pages accept from the user, and the tile and health-score texts.
class TestFoodInput : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The row with "1,250" needs it: the comma is a thousands
    // separator here, but a decimal sign in some other locales.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void nutrient_data()
    {
        // Qt Test requires a value streamed into a row to have exactly the type of its column,
        // hence the qint64 around plain numbers in the rows.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value"); // -1: refused
        QTest::newRow("plain") << QStringLiteral("180") << qint64(180);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(0);
        QTest::newRow("spaces around") << QStringLiteral(" 42 ") << qint64(42);
        QTest::newRow("grouped as the locale writes it") << QStringLiteral("1,250") << qint64(1250);
        QTest::newRow("largest the store keeps") << QStringLiteral("2147483647") << qint64(2147483647);
        // This still fits in qint64, so the conversion succeeds and only a range check can refuse
        // it. The next row has 23 digits and overflows the conversion itself.
        QTest::newRow("one beyond") << QStringLiteral("2147483648") << qint64(-1);
        QTest::newRow("far beyond 64 bits") << QStringLiteral("99999999999999999999999") << qint64(-1);
        QTest::newRow("negative") << QStringLiteral("-5") << qint64(-1);
        QTest::newRow("plus sign") << QStringLiteral("+5") << qint64(-1);
        QTest::newRow("decimal") << QStringLiteral("12.5") << qint64(-1);
        QTest::newRow("letters") << QStringLiteral("abc") << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
    }
    void nutrient()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const auto parsed = FoodInput::parseNutrient(text);
        // An empty result becomes -1, which can stand for a refusal because negative numbers are
        // not accepted input.
        QCOMPARE(parsed.value_or(-1), value);
        QCOMPARE(FoodInput::nutrientError(text).isEmpty(), value >= 0);
    }

    void name_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("Apple pie") << QStringLiteral("Apple pie") << true;
        // Only the ends are trimmed; the space between the words stays.
        QTest::newRow("trimmed") << QStringLiteral("  Apple pie \n") << QStringLiteral("Apple pie") << true;
        QTest::newRow("empty") << QString() << QString() << false;
        QTest::newRow("only white space") << QStringLiteral(" \t\n ") << QString() << false;
    }
    void name()
    {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QFETCH(bool, accepted);
        // QString compares null and empty as equal, so cleanName may return either for blank
        // input.
        QCOMPARE(FoodInput::cleanName(text), clean);
        QCOMPARE(FoodInput::nameError(text).isEmpty(), accepted);
    }

    void tileTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("calories bare") << QStringLiteral("Calories") << qint64(450) << QStringLiteral("450");
        QTest::newRow("carbs in grams") << QStringLiteral("Carbs") << qint64(31) << QStringLiteral("31g");
        QTest::newRow("zero calories") << QStringLiteral("Calories") << qint64(0) << QStringLiteral("0");
        QTest::newRow("zero fat") << QStringLiteral("Fat") << qint64(0) << QStringLiteral("0g");
        // The name is matched with its exact case; any other spelling gets the gram suffix.
        QTest::newRow("other case is not calories")
            << QStringLiteral("calories") << qint64(5) << QStringLiteral("5g");
        // The default locale would group this as 123,456, so the tile text must not be formatted
        // through it.
        QTest::newRow("no grouping") << QStringLiteral("Calories") << qint64(123456)
                                     << QStringLiteral("123456");
    }
    void tileTexts()
    {
        QFETCH(QString, name);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(FoodInput::macroValueText(name, value), text);
    }

    void changeText_data()
    {
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QString>("text");
        // No change gives an empty text rather than "0" or "+0". A plus sign is added for gains,
        // while a loss already carries its minus.
        QTest::newRow("none") << qint64(0) << QString();
        QTest::newRow("up") << qint64(12) << QStringLiteral("+12");
        QTest::newRow("one") << qint64(1) << QStringLiteral("+1");
        QTest::newRow("down") << qint64(-30) << QStringLiteral("-30");
    }
    void changeText()
    {
        QFETCH(qint64, change);
        QFETCH(QString, text);
        QCOMPARE(FoodInput::changeText(change), text);
    }

    void healthScore_data()
    {
        QTest::addColumn<qint64>("score");
        // The band is 0 for red, 1 for yellow and 2 for green. The rows sit on both sides of each
        // switch, 3 to 4 and 6 to 7.
        QTest::addColumn<int>("band");
        // The fraction is the score divided by 10 and held between 0 and 1, so 7 gives 0.7, while
        // -2 gives 0.0 and 12 gives 1.0.
        QTest::addColumn<double>("fraction");
        QTest::newRow("negative: red, empty bar") << qint64(-2) << 0 << 0.0;
        QTest::newRow("0: red, no fill") << qint64(0) << 0 << 0.0;
        QTest::newRow("3: red") << qint64(3) << 0 << 0.3;
        QTest::newRow("4: yellow") << qint64(4) << 1 << 0.4;
        QTest::newRow("6: yellow") << qint64(6) << 1 << 0.6;
        QTest::newRow("7: green") << qint64(7) << 2 << 0.7;
        QTest::newRow("10: full") << qint64(10) << 2 << 1.0;
        QTest::newRow("12: cut at the end") << qint64(12) << 2 << 1.0;
    }
    void healthScore()
    {
        QFETCH(qint64, score);
        QFETCH(int, band);
        QFETCH(double, fraction);
        QCOMPARE(FoodInput::healthBand(score), band);
        // QCOMPARE allows doubles a small relative difference, so 0.3 need not match to the last
        // bit, but an expected 0.0 must be met exactly.
        QCOMPARE(FoodInput::healthFraction(score), fraction);
    }
};

QTEST_GUILESS_MAIN(TestFoodInput)
#include "tst_foodinput.moc"
