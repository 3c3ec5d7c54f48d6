/*
 * Checks a text item that can draw an outline around its glyphs, by painting it into an image and
 * examining the pixels. The first two tests go through render() and then look for the left edge of
 * the text, or for the stretches of outline and fill along one row. The last test goes through the
 * QML wrapper instead, and checks which properties still reach the label after it has been made.
 */
#include "ui/StrokeLabel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

namespace {

// Paints the label without a window by calling paint() directly. The label gets its implicit size
// first, so the image is as large as the label asks to be.
QImage render(StrokeLabel &label)
{
    label.setSize(QSizeF(label.implicitWidth(), label.implicitHeight()));
    QImage image(label.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this, the searches for ink would read
    // leftovers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    label.paint(&painter);
    return image;
}

// Allows for smoothing: a channel may be up to 39 off, and the pixel must be nearly opaque. An
// even mix of red and white, with green and blue near 128, matches neither colour.
bool near(QRgb pixel, QColor colour)
{
    return qAlpha(pixel) > 200 && qAbs(qRed(pixel) - colour.red()) < 40
        && qAbs(qGreen(pixel) - colour.green()) < 40 && qAbs(qBlue(pixel) - colour.blue()) < 40;
}

// Goes column by column, so the first hit is the left edge. An empty image gives -1, which also
// fails the position check below.
int leftmostInk(const QImage &image)
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return x;
    return -1;
}

} // namespace

class TestStrokeLabel : public QObject
{
    Q_OBJECT

private slots:
    void defaultsDrawAPlainShiftedLabel();
    void outlineShowsHalfItsWidth();
    void wrapperKeepsItsLabel();
};

void TestStrokeLabel::defaultsDrawAPlainShiftedLabel()
{
    StrokeLabel label;
    QCOMPARE(label.strokeSize(), 0.0);
    QCOMPARE(label.strokeColor(), QColor(Qt::transparent));
    QFont font = label.font();
    font.setPixelSize(40);
    label.setFont(font);
    label.setColor(Qt::black);
    label.setText(QStringLiteral("H"));

    const QImage image = render(label);
    const QFontMetricsF metrics(font);
    const int glyphLeft = int(metrics.leftBearing(QLatin1Char('H')));
    // The text starts 20 pixels in from the left of the item, plus the glyph's own left bearing.
    // One pixel is allowed for rounding and smoothing.
    QVERIFY(qAbs(leftmostInk(image) - (20 + glyphLeft)) <= 1);
    // Every drawn pixel is the fill colour: no outline pass shows.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 0)
                QVERIFY(qRed(p) < 10 && qGreen(p) < 10 && qBlue(p) < 10);
        }
}

void TestStrokeLabel::outlineShowsHalfItsWidth()
{
    StrokeLabel label;
    QFont font = label.font();
    font.setPixelSize(64);
    font.setBold(true);
    label.setFont(font);
    label.setText(QStringLiteral("I"));
    label.setColor(Qt::white);
    label.setStrokeColor(Qt::red);
    // The pen is centred on the edge of the glyph and the fill covers its inner half, so a width
    // of 12 shows as 6 outside the letter.
    label.setStrokeSize(12);

    const QImage image = render(label);
    // Across the middle of the "I": outline, fill, outline.
    const int y = int((image.height() - QFontMetricsF(font).height()) / 2 + QFontMetricsF(font).ascent()
        - QFontMetricsF(font).capHeight() / 2);
    // Neighbouring pixels of the same kind are merged into one run. Skipped pixels do not end a
    // run, so a smoothed edge adds no run of its own.
    QList<QPair<bool, int>> runs; // (is outline, length) of the opaque stretches
    for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qAlpha(p) < 200)
            continue;
        const bool outline = near(p, Qt::red);
        const bool fill = near(p, Qt::white);
        if (!outline && !fill)
            continue; // antialiased edge between the two
        if (!runs.isEmpty() && runs.last().first == outline)
            ++runs.last().second;
        else
            runs.append({ outline, 1 });
    }
    // Checked before the runs are indexed, since a missing outline would leave fewer than three.
    QCOMPARE(runs.size(), 3);
    QVERIFY(runs[0].first && !runs[1].first && runs[2].first);
    QVERIFY2(qAbs(runs[0].second - 6) <= 1, qPrintable(QString::number(runs[0].second)));
    QVERIFY2(qAbs(runs[2].second - 6) <= 1, qPrintable(QString::number(runs[2].second)));
    // The item is wide enough for the shifted text and its outer outline.
    QVERIFY(label.implicitWidth() >= 20 + QFontMetricsF(font).horizontalAdvance(QStringLiteral("I")) + 6);
}

void TestStrokeLabel::wrapperKeepsItsLabel()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Ui/UILabelWrapper.qml")));
    // The values are set before creation completes, so the label is made with them. The wrapper is
    // declared after the engine and is therefore destroyed before it.
    std::unique_ptr<QObject> wrapper(component.createWithInitialProperties({ { "text", "7" },
        { "color", "white" }, { "strokeColor", "orange" }, { "strokeSize", 18.0 }, { "font", "Relative" } }));
    QVERIFY2(wrapper, qPrintable(component.errorString()));
    auto *label = wrapper->property("label").value<StrokeLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("7"));
    QCOMPARE(label->font().pixelSize(), 64);
    QVERIFY(label->font().bold());
    QCOMPARE(label->strokeSize(), 18.0);
    QCOMPARE(label->strokeColor(), QColor("orange"));
    QCOMPARE(label->color(), QColor("white"));

    wrapper->setProperty("text", "8");
    // The same object must remain: new text goes into the existing label and does not build
    // another one.
    QCOMPARE(wrapper->property("label").value<StrokeLabel *>(), label);
    QCOMPARE(label->text(), QStringLiteral("8"));
    QCOMPARE(label->strokeSize(), 18.0);

    // Colours and outline are taken when the label is made; later changes do not reach it.
    wrapper->setProperty("strokeSize", 4.0);
    wrapper->setProperty("color", "black");
    QCOMPARE(label->strokeSize(), 18.0);
    QCOMPARE(label->color(), QColor("white"));
}

// Fonts and Quick items need a GUI application, so the guiless main would not do.
QTEST_MAIN(TestStrokeLabel)
#include "tst_strokelabel.moc"
