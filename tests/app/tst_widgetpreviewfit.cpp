#include "MainWindowFixture.h"

#include <QQuickItem>
#include <QTest>

// The Settings tab's two widget previews are drawn inside the window at every width down
// to the smallest window: side by side where both fit, the medium one under the small one
// where they do not, and the medium one smaller only where the window is narrower than it.
class TestWidgetPreviewFit : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    void resizeTo(QSize size)
    {
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
    }
    // Every text under item, shown.
    static QList<QQuickItem *> texts(QQuickItem *item)
    {
        QList<QQuickItem *> found;
        if (!item->isVisible())
            return found;
        if (item->inherits("QQuickText"))
            found.append(item);
        for (QQuickItem *child : item->childItems())
            found += texts(child);
        return found;
    }
    static QString describe(const QRectF &rect)
    {
        return QStringLiteral("%1..%2").arg(rect.left()).arg(rect.right());
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    void previewsDrawnInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("fullSize"); // the medium preview at its own 338 points
        QTest::newRow("the smallest window, 360") << QSize(360, 640) << false << false;
        QTest::newRow("a phone's width, 390") << QSize(390, 844) << false << true;
        QTest::newRow("430") << QSize(430, 932) << false << true;
        QTest::newRow("room for both, 560") << QSize(560, 900) << true << true;
        QTest::newRow("a large window") << QSize(1100, 900) << true << true;
    }
    void previewsDrawnInsideTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, sideBySide);
        QFETCH(bool, fullSize);
        resizeTo(size);
        clickSettled(child("tabSettings"));
        QQuickItem *small = nullptr;
        QQuickItem *medium = nullptr;
        QTRY_VERIFY((small = child("smallWidgetPreview")) && small->isVisible());
        QTRY_VERIFY((medium = child("mediumWidgetPreview")) && medium->isVisible());
        QQuickItem *card = child("mediumWidgetCard");
        QVERIFY(card);

        // Each preview, and what the medium one draws, lies within the window's width.
        const qreal right = m_window->width();
        for (QQuickItem *item : { small, medium, card }) {
            QTRY_VERIFY2(sceneRect(item).left() >= 0 && sceneRect(item).right() <= right,
                qPrintable(QStringLiteral("%1 drawn at %2 in a window %3 wide")
                               .arg(item->objectName(), describe(sceneRect(item)))
                               .arg(right)));
        }
        const QRectF drawn = sceneRect(card);
        for (QQuickItem *text : texts(card)) {
            const QRectF shown = sceneRect(text);
            QVERIFY2(shown.left() >= drawn.left() - 0.5 && shown.right() <= drawn.right() + 0.5,
                qPrintable(QStringLiteral("\"%1\" at %2 outside the card at %3")
                               .arg(text->property("text").toString(), describe(shown), describe(drawn))));
        }

        QVERIFY(!sceneRect(small).intersects(sceneRect(medium)));
        QCOMPARE(qAbs(sceneRect(small).top() - sceneRect(medium).top()) < 1, sideBySide);
        QCOMPARE(qAbs(drawn.width() - 338) < 0.5, fullSize);
    }
};

QTEST_MAIN(TestWidgetPreviewFit)
#include "tst_widgetpreviewfit.moc"
