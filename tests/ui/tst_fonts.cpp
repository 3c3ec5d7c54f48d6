/*
 * Checks that the family Relative is drawn with Inter and that font sizes follow the text style
 * and the text scale. The table of styles runs at the default scale, and the last case changes the
 * scale on a single object and watches its signal. A QGuiApplication is needed, since the first
 * case asks Qt which font it really resolves.
 */
#include "ui/Fonts.h"

#include <QFontInfo>
#include <QSignalSpy>
#include <QtTest>

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void relativeIsDrawnWithInter();
    void textStyleSizes_data();
    void textStyleSizes();
    void followsTextScale();
};

void TestFonts::relativeIsDrawnWithInter()
{
    Fonts::install();
    Fonts::install(); // a second call must not stack substitutes
    const QStringList substitutes = QFont::substitutes(QStringLiteral("Relative"));
    QCOMPARE(substitutes.size(), 1);
    // Qt may hold substitute names in lower case, so letter case is left out of the comparison.
    QCOMPARE(substitutes.first().toLower(), QStringLiteral("inter"));
    Fonts fonts;
    const QFont font = fonts.relative(17);
    QCOMPARE(font.family(), QStringLiteral("Relative"));
    QCOMPARE(font.pixelSize(), 17);
    // The QFont keeps the name it was asked for; QFontInfo reports the family found for it, which
    // is where the substitution shows.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Inter"));
}

void TestFonts::textStyleSizes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("size");
    QTest::newRow("large title") << int(Fonts::LargeTitle) << 34;
    QTest::newRow("title 1") << int(Fonts::Title1) << 28;
    QTest::newRow("title 2") << int(Fonts::Title2) << 22;
    QTest::newRow("title 3") << int(Fonts::Title3) << 20;
    QTest::newRow("headline") << int(Fonts::Headline) << 17;
    QTest::newRow("subheadline") << int(Fonts::Subheadline) << 15;
    QTest::newRow("body") << int(Fonts::Body) << 17;
    QTest::newRow("callout") << int(Fonts::Callout) << 16;
    QTest::newRow("footnote") << int(Fonts::Footnote) << 13;
    QTest::newRow("caption") << int(Fonts::Caption) << 12;
    QTest::newRow("caption 2") << int(Fonts::Caption2) << 11;
}

void TestFonts::textStyleSizes()
{
    QFETCH(int, style);
    QFETCH(int, size);
    Fonts fonts;
    QCOMPARE(fonts.size(Fonts::TextStyle(style)), size);
    QCOMPARE(fonts.relativeStyle(Fonts::TextStyle(style)).pixelSize(), size);
}

// A helper called after the user changed the text size returns the new size.
void TestFonts::followsTextScale()
{
    Fonts fonts;
    QSignalSpy changed(&fonts, &Fonts::textScaleChanged);
    QCOMPARE(fonts.relativeTitle1().pixelSize(), 28);
    fonts.setTextScale(1.25);
    QCOMPARE(changed.count(), 1);
    // 28 times 1.25 is exactly 35.
    QCOMPARE(fonts.relativeTitle1().pixelSize(), 35);
    // 17 times 1.25 is 21.25, which becomes 21 whole pixels.
    QCOMPARE(fonts.headline(), 21);
    // Zero is not taken as a scale: it puts the scale back to 1.0 and the headline to 17.
    fonts.setTextScale(0);
    QCOMPARE(fonts.textScale(), 1.0);
    QCOMPARE(fonts.relativeHeadline().pixelSize(), 17);
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
