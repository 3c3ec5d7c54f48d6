/*
 * Checks the arithmetic of a vertical slider whose top means 1 and whose bottom means 0. The
 * static functions turn a touch height into a value and a value into the centre of the thumb; the
 * drag test runs press, move and release on an instance. The current value stays with the caller,
 * who passes it in and takes the new one back, while the mapping remembers where the press began
 * and whether it has become a drag.
 */
#include "ui/SliderMapping.h"

#include <QSignalSpy>
#include <QtTest>

class TestSliderMapping : public QObject
{
    Q_OBJECT

private slots:
    void valueWhileDragging_data();
    void valueWhileDragging();
    void valueOnRelease_data();
    void valueOnRelease();
    void thumbCenter_data();
    void thumbCenter();
    void drag_data();
    void drag();
};

void TestSliderMapping::valueWhileDragging_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("y");
    QTest::addColumn<qreal>("current");
    QTest::addColumn<qreal>("expected");

    // The centre of the thumb travels from 12 to height - 12, so the value is 1 - (y - 12) /
    // (height - 24). At y = 56 on a height of 200 that is 1 - 44 / 176 = 0.75.
    QTest::newRow("top of band") << 200.0 << 12.0 << 0.3 << 1.0;
    QTest::newRow("bottom of band") << 200.0 << 188.0 << 0.3 << 0.0;
    QTest::newRow("middle") << 200.0 << 100.0 << 0.3 << 0.5;
    QTest::newRow("quarter") << 200.0 << 56.0 << 0.3 << 0.75;
    // Outside the band a move returns the current value unchanged; only a release snaps to the
    // end.
    QTest::newRow("above band keeps value") << 200.0 << 5.0 << 0.3 << 0.3;
    QTest::newRow("below band keeps value") << 200.0 << 195.0 << 0.3 << 0.3;
    QTest::newRow("tall track") << 400.0 << 200.0 << 0.0 << 0.5;
    // A height of 24 leaves no travel, and the formula would divide by zero. Shorter tracks would
    // give a negative travel, so both keep the current value.
    QTest::newRow("thumb-high track cannot move") << 24.0 << 12.0 << 0.3 << 0.3;
    QTest::newRow("short track cannot move") << 10.0 << 5.0 << 0.7 << 0.7;
}

void TestSliderMapping::valueWhileDragging()
{
    QFETCH(qreal, height);
    QFETCH(qreal, y);
    QFETCH(qreal, current);
    QFETCH(qreal, expected);
    QCOMPARE(SliderMapping::valueWhileDragging(y, height, current), expected);
}

void TestSliderMapping::valueOnRelease_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("y");
    QTest::addColumn<qreal>("current");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("top") << 200.0 << 12.0 << 0.3 << 1.0;
    QTest::newRow("bottom") << 200.0 << 188.0 << 0.3 << 0.0;
    QTest::newRow("middle") << 200.0 << 100.0 << 0.3 << 0.5;
    QTest::newRow("above snaps to 1") << 200.0 << 5.0 << 0.3 << 1.0;
    QTest::newRow("far above snaps to 1") << 200.0 << -300.0 << 0.3 << 1.0;
    QTest::newRow("below snaps to 0") << 200.0 << 250.0 << 0.3 << 0.0;
    // The short-track rule comes before the snapping: y = 0 lies above the middle, yet the value
    // stays 0.4 instead of going to 1.
    QTest::newRow("short track keeps value") << 20.0 << 0.0 << 0.4 << 0.4;
}

void TestSliderMapping::valueOnRelease()
{
    QFETCH(qreal, height);
    QFETCH(qreal, y);
    QFETCH(qreal, current);
    QFETCH(qreal, expected);
    QCOMPARE(SliderMapping::valueOnRelease(y, height, current), expected);
}

void TestSliderMapping::thumbCenter_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("value");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("half") << 200.0 << 0.5 << 100.0;
    QTest::newRow("full") << 200.0 << 1.0 << 12.0;
    QTest::newRow("empty") << 200.0 << 0.0 << 188.0;
    // The inverse of the touch formula, 12 + (1 - value) * (height - 24): here 12 + 0.5 * 171 =
    // 97.5.
    QTest::newRow("intensity page track") << 195.0 << 0.5 << 97.5;
    // Without travel the value plays no part, and the centre is half the height.
    QTest::newRow("short track centres thumb") << 20.0 << 0.9 << 10.0;
}

void TestSliderMapping::thumbCenter()
{
    QFETCH(qreal, height);
    QFETCH(qreal, value);
    QFETCH(qreal, expected);
    QCOMPARE(SliderMapping::thumbCenterY(value, height), expected);
}

// One drag on a 200-point slider starting on the thumb at value 0.5 (y = 100): the
// values seen after each move and after the release.
void TestSliderMapping::drag_data()
{
    QTest::addColumn<QList<qreal>>("moves");
    QTest::addColumn<QList<qreal>>("valuesWhileMoving");
    QTest::addColumn<qreal>("released");
    QTest::addColumn<bool>("dragged");

    // At y = 60 the value is 1 - (60 - 12) / 176, and at y = 12 it reaches 1.
    QTest::newRow("to the top") << QList<qreal> { 60, 12 } << QList<qreal> { 1 - 48.0 / 176, 1 } << 1.0
                                << true;
    // Moves of 5 and 8 points stay a tap. The release must then keep 0.5 too, although y = 92
    // alone would map to about 0.545.
    QTest::newRow("shorter than 10 points")
        << QList<qreal> { 95, 92 } << QList<qreal> { 0.5, 0.5 } << 0.5 << false;
    QTest::newRow("short at first, then far")
        << QList<qreal> { 95, 144 } << QList<qreal> { 0.5, 0.25 } << 0.25 << true;
    // The move is long enough to start the drag, but it lies outside the band, so the value
    // changes only on release.
    QTest::newRow("above the band, released there")
        << QList<qreal> { 5 } << QList<qreal> { 0.5 } << 1.0 << true;
    QTest::newRow("below, then back inside")
        << QList<qreal> { 199, 144 } << QList<qreal> { 0.5, 0.25 } << 0.25 << true;
    // The distance only decides when a drag starts. Once begun it goes on, even back at the
    // starting point.
    QTest::newRow("back to the start")
        << QList<qreal> { 120, 100 } << QList<qreal> { 1 - 108.0 / 176, 0.5 } << 0.5 << true;
}

void TestSliderMapping::drag()
{
    QFETCH(QList<qreal>, moves);
    QFETCH(QList<qreal>, valuesWhileMoving);
    QFETCH(qreal, released);
    QFETCH(bool, dragged);

    SliderMapping mapping;
    mapping.setTrackHeight(200);
    QSignalSpy dragging(&mapping, &SliderMapping::draggingChanged);
    qreal value = 0.5;
    // x stays at 5 throughout, so the distance from the press is purely vertical.
    mapping.press(QPointF(5, 100));
    for (int i = 0; i < moves.size(); ++i) {
        value = mapping.move(QPointF(5, moves[i]), value);
        QCOMPARE(value, valuesWhileMoving[i]);
    }
    QCOMPARE(mapping.dragging(), dragged);
    value = mapping.release(QPointF(5, moves.last()), value);
    QCOMPARE(value, released);
    QVERIFY(!mapping.dragging());
    // One signal when the drag starts and one when it ends; a press that never becomes a drag
    // sends none.
    QCOMPARE(dragging.count(), dragged ? 2 : 0);
}

QTEST_GUILESS_MAIN(TestSliderMapping)
#include "tst_slidermapping.moc"
