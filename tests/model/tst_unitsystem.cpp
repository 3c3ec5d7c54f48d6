/*
 * Pins how the unit system is written and read, how heights are printed, and how they become whole
 * centimetres. Most tests are table-driven: Qt Test runs the function ending in _data to fill the
 * rows, then the function of the same name once per row, which reads its columns by name with
 * QFETCH. The two ways of reading a unit treat bad input differently: JSON decoding fails with a
 * DecodingError, while plain stored text falls back to metric.
 */
#include <QtTest>

#include "model/MeasurementType.h"
#include "model/UnitHeight.h"

// The unit system's stored JSON form and its decoding errors, height text and centimetres.
class TestUnitSystem : public QObject
{
    Q_OBJECT
private slots:
    // The unit is the single key of an object whose value is an empty object, written without
    // spaces. Comparing bytes rather than parsed JSON makes a change of spacing fail too.
    void storedBytesAreExact()
    {
        QCOMPARE(measurementTypeToJsonBytes(MeasurementType::metric), QByteArray(R"({"metric":{}})"));
        QCOMPARE(measurementTypeToJsonBytes(MeasurementType::imperial), QByteArray(R"({"imperial":{}})"));
    }

    // Rows that must fail carry metric in the expected column only as filler, since decoding()
    // compares it just when ok is true.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<MeasurementType>("expected");
        QTest::addColumn<QString>("description");

        const QString keys = QString::fromLatin1(kInvalidNumberOfKeys);
        QTest::newRow("metric") << QByteArray(R"({"metric":{}})") << true << MeasurementType::metric << "";
        QTest::newRow("imperial") << QByteArray(R"({"imperial":{}})") << true << MeasurementType::imperial
                                  << "";
        // Only recognised keys count towards the one that is required, so an extra "other" does no
        // harm.
        QTest::newRow("other keys ignored")
            << QByteArray(R"({"metric":{},"other":1})") << true << MeasurementType::metric << "";
        QTest::newRow("contents of the case object ignored")
            << QByteArray(R"({"imperial":{"x":2}})") << true << MeasurementType::imperial << "";
        QTest::newRow("both keys") << QByteArray(R"({"metric":{},"imperial":{}})") << false
                                   << MeasurementType::metric << keys;
        QTest::newRow("no keys") << QByteArray("{}") << false << MeasurementType::metric << keys;
        // Keys match by exact letter case: "Metric" is unknown, which leaves no recognised key and
        // gives the same error as an empty object.
        QTest::newRow("only unknown keys")
            << QByteArray(R"({"Metric":{}})") << false << MeasurementType::metric << keys;
        QTest::newRow("case value not an object")
            << QByteArray(R"({"metric":1})") << false << MeasurementType::metric
            << "Expected to decode Dictionary<String, Any> but found another value instead.";
        // A bare string is refused as invalid JSON, while the array in the next row gets as far as
        // the type check and fails there with a different message.
        QTest::newRow("bare string") << QByteArray(R"("metric")") << false << MeasurementType::metric
                                     << "The given data was not valid JSON.";
        QTest::newRow("array")
            << QByteArray("[]") << false << MeasurementType::metric
            << "Expected to decode Dictionary<String, Any> but found another value instead.";
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(MeasurementType, expected);
        QFETCH(QString, description);

        DecodingError error;
        const auto type = measurementTypeFromJsonBytes(json, &error);
        // QCOMPARE leaves the function on a mismatch, so the dereference below is reached only
        // when a value is present.
        QCOMPARE(type.has_value(), ok);
        if (ok) {
            QCOMPARE(*type, expected);
        } else {
            QCOMPARE(error.debugDescription, description);
            // The kind is compared for each failing row except the bare string, the one row with
            // this description.
            if (description != QLatin1String("The given data was not valid JSON."))
                QCOMPARE(error.kind, DecodingError::Kind::typeMismatch);
        }
    }

    void roundTrip()
    {
        for (const auto type : { MeasurementType::imperial, MeasurementType::metric }) {
            QCOMPARE(measurementTypeFromJson(measurementTypeToJson(type)), type);
            QCOMPARE(fromRaw<MeasurementType>(rawValue(type)), type);
        }
        // fromRaw gives no value for an unknown spelling, so the caller sees the failure;
        // measurementTypeFromStoredText turns the same "Imperial" into metric.
        QVERIFY(!fromRaw<MeasurementType>(QStringLiteral("Imperial")));
    }

    // Only the exact text "imperial" selects imperial. A misspelt, unknown or absent value reads
    // as metric without an error.
    void storedWeightText_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<MeasurementType>("expected");
        QTest::newRow("imperial") << std::optional<QString>("imperial") << MeasurementType::imperial;
        QTest::newRow("metric") << std::optional<QString>("metric") << MeasurementType::metric;
        QTest::newRow("other letter case") << std::optional<QString>("Imperial") << MeasurementType::metric;
        QTest::newRow("unknown") << std::optional<QString>("stone") << MeasurementType::metric;
        QTest::newRow("absent") << std::optional<QString>() << MeasurementType::metric;
    }

    void storedWeightText()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(MeasurementType, expected);
        QCOMPARE(measurementTypeFromStoredText(text), expected);
    }

    // The number means centimetres for metric and total inches for imperial: 70 is 5 * 12 + 10. At
    // 72 the inches wrap to 0 instead of showing 12, and zero parts are still printed.
    void heightTexts_data()
    {
        QTest::addColumn<MeasurementType>("type");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QString>("text");
        QTest::newRow("170 cm") << MeasurementType::metric << qint64(170) << "170 cm";
        QTest::newRow("70 in") << MeasurementType::imperial << qint64(70) << "5 ft 10 in";
        QTest::newRow("72 in") << MeasurementType::imperial << qint64(72) << "6 ft 0 in";
        QTest::newRow("0 in") << MeasurementType::imperial << qint64(0) << "0 ft 0 in";
        QTest::newRow("11 in") << MeasurementType::imperial << qint64(11) << "0 ft 11 in";
    }

    void heightTexts()
    {
        QFETCH(MeasurementType, type);
        QFETCH(qint64, height);
        QFETCH(QString, text);
        QCOMPARE(heightText(type, height), text);
    }

    // The fraction is dropped, not rounded: 5 ft 10 in is about 177.8 cm and gives 177, 6 ft is
    // about 182.9 and gives 182, and 5 ft 6 in is about 167.6 and gives 167.
    void centimetres_data()
    {
        QTest::addColumn<qint64>("ft");
        QTest::addColumn<qint64>("in");
        QTest::addColumn<qint64>("cm");
        QTest::newRow("5 ft 10 in") << qint64(5) << qint64(10) << qint64(177);
        QTest::newRow("6 ft 0 in") << qint64(6) << qint64(0) << qint64(182);
        QTest::newRow("5 ft 6 in") << qint64(5) << qint64(6) << qint64(167);
        QTest::newRow("0 ft 0 in") << qint64(0) << qint64(0) << qint64(0);
    }

    void centimetres()
    {
        QFETCH(qint64, ft);
        QFETCH(qint64, in);
        QFETCH(qint64, cm);
        const UnitHeight height = UnitHeight::imperial(ft, in).inCentimeters();
        QVERIFY(height.isMetric());
        QCOMPARE(height.cm(), cm);
    }

    // Converting a height that is already metric must leave the number alone, so callers may call
    // inCentimeters() without checking the unit first.
    void metricHeightIsUntouched()
    {
        const UnitHeight height = UnitHeight::metric(180).inCentimeters();
        QVERIFY(height.isMetric());
        QCOMPARE(height.cm(), qint64(180));
    }
};

QTEST_GUILESS_MAIN(TestUnitSystem)
#include "tst_unitsystem.moc"
