/*
 * Checks the colours behind Colors: an asset's name gives the same colour through its property,
 * named() and color(), the list of names equals a fixed palette, and an unknown name gives
 * transparent. The property test takes its rows from Colors::assetNames(), so a new asset is
 * covered there at once, while paletteIsComplete must be extended by hand.
 */
#include "ui/Colors.h"

#include <QMetaProperty>
#include <QtTest>

class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void everyAssetHasItsConstant_data();
    void everyAssetHasItsConstant();
    void paletteIsComplete();
    void unknownNameIsTransparent();
};

void TestColors::everyAssetHasItsConstant_data()
{
    QTest::addColumn<QString>("asset");
    for (const QString &name : Colors::assetNames())
        QTest::newRow(qPrintable(name)) << name;
}

// QML reads "AccentColor" as Colors.accentColor: each constant must carry its asset's colour.
void TestColors::everyAssetHasItsConstant()
{
    QFETCH(QString, asset);
    QString property = asset;
    // Only the first letter changes: "AccentColor" becomes "accentColor", and "lightBorder" stays
    // as it is.
    property[0] = property[0].toLower();
    Colors colors;
    const QVariant value = colors.property(qPrintable(property));
    QVERIFY2(value.isValid(), qPrintable(QStringLiteral("no property %1").arg(property)));
    QCOMPARE(value.value<QColor>(), Colors::color(asset));
    QCOMPARE(colors.named(asset), Colors::color(asset));
    QVERIFY(Colors::color(asset).isValid());
    // The transparent fallback is a valid QColor too, so it is the alpha that tells a real colour
    // from it.
    QVERIFY(Colors::color(asset).alpha() > 0);
}

void TestColors::paletteIsComplete()
{
    const QStringList palette { "AccentColor", "AccentRed", "AddSavedFoodBg", "BackgroundColor",
        "BorderColor", "CarbsColor", "DarkGrayColor", "DarkGrayTextColor", "DarkerGrayText", "DividerColor",
        "FatColor", "FigmaGray", "GrayedTextColor", "HealthScoreGreenColor", "HealthScoreRedColor",
        "HealthScoreYellowColor", "InactiveColor", "MainBackgroundColor", "NearToWhiteColor", "PrimaryColor",
        "ProteinColor", "ShadowColor", "SliderGrayColor", "StreakColor", "WidgetBackground", "lightBorder",
        "NewFoodPointer" };
    QCOMPARE(palette.size(), 27);
    QStringList expected = palette;
    // The lists are compared in order, so this name has to come last in assetNames().
    expected.append(QStringLiteral("FixedButtonTopBorder"));
    QCOMPARE(Colors::assetNames(), expected);
}

void TestColors::unknownNameIsTransparent()
{
    QVERIFY(!Colors::contains(QStringLiteral("accentColor")));
    QCOMPARE(Colors::color(QStringLiteral("accentColor")), QColor(Qt::transparent));
    QCOMPARE(Colors::color(QString()), QColor(Qt::transparent));
}

QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
