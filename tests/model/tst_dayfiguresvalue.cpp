#include "NameLists.h"
#include "model/DayFigures.h"
#include "model/SummaryData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QTest>

#include <limits>
#include <memory>

Q_DECLARE_METATYPE(std::optional<qint64>)

// A day's figures as one value: every figure reaches QML by name with every digit and
// comes back the same, each widget's report gives its card's figures under their keys,
// and a failed comparison names the figure that differs. Every form follows from the one
// field list, so a figure added to the list reaches them all.
class TestDayFiguresValue : public QObject
{
    Q_OBJECT

    static constexpr qint64 kTop = std::numeric_limits<qint64>::max();
    static constexpr qint64 kBottom = std::numeric_limits<qint64>::min();

    // A value of its own for each figure, in the field list's order, so that a figure added
    // to the list differs from the others too.
    static void distinctFigure(qint64 &figure, qint64 &next) { figure = next += 1000; }
    static void distinctFigure(bool &figure, qint64 &) { figure = true; }

    // Each figure differs from every other one, the calorie ones at and near the limits,
    // where a QML number (a double) would lose digits.
    static DayFigures distinct()
    {
        DayFigures day;
        qint64 next = 0;
#define BRIVO_DISTINCT_FIGURE(Type, name, card, reportKey) distinctFigure(day.name, next);
        BRIVO_DAY_FIGURES(BRIVO_DISTINCT_FIGURE)
#undef BRIVO_DISTINCT_FIGURE
        day.totalCaloriesGoal = 9007199254740993;
        day.caloriesLeft = kBottom;
        day.totalCalories = kTop;
        day.burnedCalories = kTop - 1;
        day.proteinConsumed = 9007199254740995;
        day.proteinGoal = 61;
        day.proteinLeft = -9007199254740934;
        day.carbConsumed = 202;
        day.carbGoal = 93;
        day.carbLeft = -109;
        day.fatConsumed = 24;
        day.fatGoal = 35;
        day.fatLeft = 11;
        return day;
    }

    // A value of its own for each whole total, in the list's order; an optional one as the
    // row gives it.
    static void distinctTotal(qint64 &total, qint64 &next, const std::optional<qint64> &)
    {
        total = next += 101;
    }
    static void distinctTotal(std::optional<qint64> &total, qint64 &, const std::optional<qint64> &given)
    {
        total = given;
    }
    static bool isOptional(qint64)
    {
        return false;
    }
    static bool isOptional(const std::optional<qint64> &)
    {
        return true;
    }
    // What QML reads of a total: a number, or null for an optional one that is absent.
    static QVariant asQmlGivesIt(qint64 total)
    {
        return QVariant(total);
    }
    static QVariant asQmlGivesIt(const std::optional<qint64> &total)
    {
        return total ? QVariant(*total) : QVariant();
    }

    // What QML reads of a value: each of its properties, by name.
    template<class T> static QVariantMap asQmlReadsIt(const T &value)
    {
        QVariantMap read;
        const QMetaObject &meta = T::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            read.insert(QString::fromLatin1(meta.property(i).name()), meta.property(i).readOnGadget(&value));
        return read;
    }

private slots:
    void everyFigureReachesQmlByNameAndBack()
    {
        const DayFigures day = distinct();
        const QVariantMap read = asQmlReadsIt(day);
        // Every figure is a property (and `over`, which is worked out from them).
        QStringList properties = read.keys();
        properties.removeOne(QStringLiteral("over"));
        QStringList names = DayFigures::names();
        names.sort();
        QVERIFY2(properties == names, qPrintable(NameLists::difference(properties, names)));
        QCOMPARE(read.value("over").toBool(), true);
        // Whole figures as decimal text with every digit; yes or no as a boolean.
        QCOMPARE(read.value("caloriesLeft"), QVariant(QStringLiteral("-9223372036854775808")));
        QCOMPARE(read.value("totalCaloriesGoal"), QVariant(QStringLiteral("9007199254740993")));
        QCOMPARE(read.value("burnedCaloriesAdded"), QVariant(true));
        // What QML hands back, as a map or as the value itself, is the same day.
        QCOMPARE(DayFigures::fromQml(read), day);
        QCOMPARE(DayFigures::fromQml(QVariant::fromValue(day)), day);
        // Null, or something that is not figures, is a day of zeros.
        QCOMPARE(DayFigures::fromQml(QVariant()), DayFigures {});
        QCOMPARE(DayFigures::fromQml(QStringLiteral("2000")), DayFigures {});
    }

    void figuresFromQml_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<qint64>("figure");
        QTest::newRow("decimal text") << QVariant("-120") << qint64(-120);
        QTest::newRow("every digit of the largest") << QVariant("9223372036854775807") << kTop;
        QTest::newRow("digits past the range, held") << QVariant("99999999999999999999") << kTop;
        QTest::newRow("negative digits past the range, held") << QVariant("-99999999999999999999") << kBottom;
        QTest::newRow("a whole number") << QVariant(qint64(2000)) << qint64(2000);
        QTest::newRow("a QML number, toward zero") << QVariant(1999.9) << qint64(1999);
        QTest::newRow("a QML number past the range, held") << QVariant(1e300) << kTop;
        QTest::newRow("words") << QVariant("lots") << qint64(0);
        QTest::newRow("nothing") << QVariant() << qint64(0);
    }
    void figuresFromQml()
    {
        QFETCH(QVariant, given);
        QFETCH(qint64, figure);
        QCOMPARE(DayFigures::figureFromQml(given), figure);
        QCOMPARE(DayFigures::fromQml(QVariantMap { { "fatLeft", given } }).fatLeft, figure);
    }

    // Each widget reports the figures its card draws, under the report's keys, with every
    // digit. A row names each key its card reports and the figure it gives; the values are
    // the figures' own, so a figure added to a card adds its key here and nothing else.
    void eachWidgetReportsItsCard_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QVariantMap>("keys"); // report key: the figure's name
        const QVariantMap general { { "caloriesGoal", "totalCaloriesGoal" },
            { "caloriesLeft", "caloriesLeft" } };
        QVariantMap detail = general;
        for (const char *name :
            { "proteinConsumed", "proteinGoal", "carbConsumed", "carbGoal", "fatConsumed", "fatGoal" })
            detail.insert(QLatin1String(name), QLatin1String(name));
        QTest::newRow("the small widget's card") << int(DayFigureCard::general) << general;
        QTest::newRow("the medium widget's card") << int(DayFigureCard::detail) << detail;
        QTest::newRow("the app's own cards only") << int(DayFigureCard::none) << QVariantMap {};
    }
    void eachWidgetReportsItsCard()
    {
        QFETCH(int, card);
        QFETCH(QVariantMap, keys);
        const DayFigures day = distinct();
        const QJsonObject report = day.report(DayFigureCard::Card(card));
        QVERIFY2(report.keys() == keys.keys(), qPrintable(NameLists::difference(report.keys(), keys.keys())));
        const QVariantMap read = asQmlReadsIt(day);
        for (auto key = keys.cbegin(); key != keys.cend(); ++key) {
            // As the report writes it, every digit: the figure's decimal text.
            const QByteArray written
                = QJsonDocument(QJsonArray { report.value(key.key()) }).toJson(QJsonDocument::Compact);
            QCOMPARE(written, "[" + read.value(key.value().toString()).toString().toUtf8() + "]");
        }
    }

    // A failed comparison prints every figure by name, so the one that differs shows.
    void printerNamesTheFigureThatDiffers_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : DayFigures::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void printerNamesTheFigureThatDiffers()
    {
        QFETCH(QString, name);
        const DayFigures day = distinct();
        // The same day with only that figure changed, through the form QML hands back.
        QVariantMap changed = asQmlReadsIt(day);
        const QVariant was = changed.value(name);
        changed.insert(name, was.typeId() == QMetaType::Bool ? QVariant(!was.toBool()) : QVariant("7"));
        const DayFigures other = DayFigures::fromQml(changed);
        QVERIFY(other != day);

        const auto printed = [](const DayFigures &figures) {
            char *text = toString(figures);
            const QStringList parts = QString::fromUtf8(text).split(QStringLiteral(", "));
            delete[] text;
            return parts;
        };
        const QStringList actual = printed(other);
        const QStringList expected = printed(day);
        // Every figure, by its name, in the list's order.
        QStringList names;
        for (const QString &part : actual)
            names << part.section(QLatin1Char(' '), 0, 0);
        QVERIFY2(names == DayFigures::names(), qPrintable(NameLists::difference(names, DayFigures::names())));
        QStringList differing;
        for (qsizetype i = 0; i < actual.size(); ++i) {
            if (actual[i] != expected[i])
                differing.append(actual[i]);
        }
        const QString shown = was.typeId() == QMetaType::Bool ? QStringLiteral("false") : QStringLiteral("7");
        const QStringList changedOnly { name + QLatin1Char(' ') + shown };
        QVERIFY2(differing == changedOnly, qPrintable(NameLists::difference(differing, changedOnly)));
    }

    void nutrientsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("eaten");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<qint64>("left");
        QTest::newRow("protein") << "protein" << true << qint64(9007199254740995) << qint64(61)
                                 << qint64(-9007199254740934);
        QTest::newRow("carb") << "carb" << true << qint64(202) << qint64(93) << qint64(-109);
        QTest::newRow("fat") << "fat" << true << qint64(24) << qint64(35) << qint64(11);
        QTest::newRow("a shown name is not a figure's")
            << "Protein" << false << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("calories are no nutrient")
            << "calories" << false << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("no name") << "" << false << qint64(0) << qint64(0) << qint64(0);
    }
    void nutrientsByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(qint64, eaten);
        QFETCH(qint64, goal);
        QFETCH(qint64, left);
        const std::optional<DayFigures::Nutrient> nutrient = distinct().nutrient(name);
        QCOMPARE(nutrient.has_value(), found);
        if (found)
            QCOMPARE(*nutrient, (DayFigures::Nutrient { .eaten = eaten, .goal = goal, .left = left }));
    }

    // The day's totals reach QML by name as numbers, the score as a number or null, and
    // come back the same from the value or from a map of them. Every total is taken from
    // its one declaration (BRIVO_SUMMARY_TOTALS), each with a value of its own, so a total
    // added there is checked here with no change.
    void totalsReachQmlByNameAndBack_data()
    {
        QTest::addColumn<std::optional<qint64>>("score"); // every optional total's value
        QTest::newRow("with a health score") << std::optional<qint64>(7);
        QTest::newRow("without one") << std::optional<qint64>();
    }
    void totalsReachQmlByNameAndBack()
    {
        QFETCH(std::optional<qint64>, score);
        SummaryData day;
        qint64 next = 0;
        QStringList names; // in the list's order
        QStringList optional; // the totals that may be absent
        // clang-format off
#define BRIVO_DISTINCT_TOTAL(Type, name)                                                                     \
    distinctTotal(day.name, next, score);                                                                    \
    names << QStringLiteral(#name);                                                                          \
    if (isOptional(day.name))                                                                                \
        optional << QStringLiteral(#name);
        BRIVO_SUMMARY_TOTALS(BRIVO_DISTINCT_TOTAL)
#undef BRIVO_DISTINCT_TOTAL
        // clang-format on
        const QVariantMap read = asQmlReadsIt(day);
        // clang-format off
#define BRIVO_TOTAL_READ(Type, name) QCOMPARE(read.value(QStringLiteral(#name)), asQmlGivesIt(day.name));
        BRIVO_SUMMARY_TOTALS(BRIVO_TOTAL_READ)
#undef BRIVO_TOTAL_READ
        // clang-format on
        QCOMPARE(SummaryData::fromQml(read), std::optional(day));
        QCOMPARE(SummaryData::fromQml(QVariant::fromValue(day)), std::optional(day));
        QCOMPARE(SummaryData::fromQml(QVariant()), std::nullopt);
        // The JSON keys are the field names, an optional total's only when it is there.
        const QJsonObject json = day.toJson();
        QStringList keys = names;
        if (!score) {
            for (const QString &name : std::as_const(optional))
                keys.removeOne(name);
        }
        keys.sort();
        QVERIFY2(json.keys() == keys, qPrintable(NameLists::difference(json.keys(), keys)));
        QCOMPARE(SummaryData::fromJson(json), std::optional(day));
        // One field list: every total is a property by its name, in the list's order, and the
        // printer names each, an optional one as "none" when absent.
        QStringList properties;
        const QMetaObject &meta = SummaryData::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            properties << QString::fromLatin1(meta.property(i).name());
        QVERIFY2(properties == names, qPrintable(NameLists::difference(properties, names)));
        const std::unique_ptr<char[]> printed(toString(day));
        const QStringList words = QString::fromUtf8(printed.get()).split(QStringLiteral(", "));
        QStringList printedNames;
        for (const QString &word : words)
            printedNames << word.section(QLatin1Char(' '), 0, 0);
        QVERIFY2(printedNames == names, qPrintable(NameLists::difference(printedNames, names)));
        for (const QString &name : std::as_const(optional)) {
            const QString shown
                = name + QLatin1Char(' ') + (score ? QString::number(*score) : QStringLiteral("none"));
            QVERIFY2(words.contains(shown), qPrintable(words.join(QStringLiteral(", "))));
        }
    }
};

QTEST_GUILESS_MAIN(TestDayFiguresValue)
#include "tst_dayfiguresvalue.moc"
