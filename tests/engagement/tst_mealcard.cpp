/*
 * Loads the QML share sheet into a real window and drives it through its own buttons and keys. The
 * bitmap test passes a meal and a BareDesktop in as initial properties, triggers the copy button,
 * then decodes the PNG from that desktop's MemoryClipboard and samples its pixels. BareDesktop and
 * EventRecorder take the place of the system on the way out, so both the shared image and the
 * reported event can be read back. The keyboard test uses the same sheet to check focus and
 * closing.
 */
#include "engagement/ShareSheetViewModel.h"
#include "engagement/ShareTargets.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clipboard.h"
#include "store/FoodImageUtil.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

class EventRecorder : public AnalyticsClient
{
public:
    void track(const QString &event, const QVariantMap &properties) override
    {
        // Joins event name and platform into one string, so a single list comparison checks names,
        // targets, order and count: a copy share becomes "food_shared:copy".
        events.append(event + QLatin1Char(':') + properties.value(QStringLiteral("platform")).toString());
    }
    QStringList events;
};

// Only the clipboard and saving work here; nothing is launched.
class BareDesktop : public ShareDesktop
{
public:
    explicit BareDesktop(AnalyticsClient *analytics = nullptr)
        : ShareDesktop(analytics)
    {
        // Done in the body because members are constructed by then, so the base class receives a
        // pointer to a live clipboard.
        setClipboard(&copied);
    }
    bool hasSchemeHandler(const QString &) const override { return false; }
    bool hasMailHandoff() const override { return false; }
    bool openUrl(const QUrl &) override { return false; }

    MemoryClipboard copied;
};

// Depth-first over the visual tree, testing the item itself before its children. It returns the
// first match, or null when no item has the name.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

int countPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    // Reads every fourth pixel in both directions, so the result is about a sixteenth of the
    // matching area; an 800 by 1500 card gives 200 * 375 = 75000 samples. The mask drops alpha,
    // but the colour itself must match exactly.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

// The share sheet draws the card and hands it on: the bitmap's size and content, with and
// without a photo, through the sheet's own buttons.
class TestMealCard : public QObject
{
    Q_OBJECT

private slots:
    void sharedBitmap_data()
    {
        QTest::addColumn<bool>("withPhoto");
        QTest::newRow("with photo") << true;
        QTest::newRow("without photo") << false;
    }

    void sharedBitmap()
    {
        QFETCH(bool, withPhoto);

        const QRgb red = qRgb(250, 10, 10);
        QVariantMap preview { { QStringLiteral("name"), QStringLiteral("Salmon bowl") },
            { QStringLiteral("calories"), 540 }, { QStringLiteral("carbs"), 40 },
            { QStringLiteral("protein"), 35 }, { QStringLiteral("fat"), 18 },
            { QStringLiteral("quantity"), 2.0 }, { QStringLiteral("healthScore"), 8 } };
        if (withPhoto) {
            QImage photo(300, 300, QImage::Format_RGB32);
            photo.fill(red);
            const std::optional<QString> name = FoodImageUtil::saveImage(photo, QStringLiteral("card-photo"));
            QVERIFY(name);
            preview.insert(QStringLiteral("image"), *name);
        }

        EventRecorder analytics;
        BareDesktop desktop(&analytics);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before the component is loaded, so that errors raised while the sheet is being
        // created also count at the end.
        QList<QQmlError> warnings;
        connect(
            &engine, &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError> &w) { warnings += w; });
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Engagement/ShareSheet.qml")));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({ { QStringLiteral("foodPreview"), preview },
                { QStringLiteral("desktop"), QVariant::fromValue<QObject *>(&desktop) } }));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *sheet = qobject_cast<QQuickItem *>(object.get());
        QQuickWindow window;
        window.resize(390, 844);
        // This sets only the visual parent, which puts the sheet into the window's scene; the
        // unique_ptr still owns it.
        sheet->setParentItem(window.contentItem());
        sheet->setSize(QSizeF(390, 844));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)));

        QQuickItem *previewCard = findItem(sheet, QStringLiteral("previewCard"));
        QVERIFY(previewCard);
        // Copying before the photo is ready could capture a card without it, and the red count
        // below would then fail.
        if (withPhoto)
            QTRY_VERIFY(previewCard->property("photoReady").toBool());

        // A known text to be displaced: if the share added to the clipboard instead of replacing
        // it, the formats would list more than image/png.
        auto *before = new QMimeData;
        before->setText(QStringLiteral("before"));
        desktop.copied.setMimeData(before);
        QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
        QQuickItem *copy = findItem(sheet, QStringLiteral("share_copy"));
        QVERIFY(copy);
        QVERIFY(!findItem(sheet, QStringLiteral("share_messages")));
        QMetaObject::invokeMethod(copy, "clicked");
        // Polled, because the sheet may finish the share only after the click call has returned.
        QTRY_COMPARE(dismissed.size(), 1);
        QCOMPARE(analytics.events, QStringList { QStringLiteral("food_shared:copy") });

        // The card alone replaced what was on the clipboard.
        const QMimeData *data = desktop.copied.mimeData();
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList { QStringLiteral("image/png") });
        const QImage bitmap = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
        QCOMPARE(bitmap.size(), QSize(800, 1500));
        QVERIFY2(distinctColours(bitmap) > 20, "the card bitmap is blank");
        // The photo fills its block on the shared card; without one, the placeholder.
        const int redPixels = countPixels(bitmap, red);
        if (withPhoto)
            QVERIFY2(redPixels > 800 * 500 / 16, qPrintable(QString::number(redPixels)));
        else
            QCOMPARE(redPixels, 0);
        // value(0) gives a default error on an empty list, so building the message needs no check
        // of its own.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.value(0).toString()));
    }

    void escapeCloses()
    {
        BareDesktop desktop;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Engagement/ShareSheet.qml")));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            { { QStringLiteral("foodPreview"),
                  QVariantMap { { QStringLiteral("name"), QStringLiteral("Tea") } } },
                { QStringLiteral("desktop"), QVariant::fromValue<QObject *>(&desktop) } }));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *sheet = qobject_cast<QQuickItem *>(object.get());
        QQuickWindow window;
        sheet->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)));
        // Key events go to the item with active focus, so the sheet must hold it before the first
        // Tab.
        sheet->forceActiveFocus();
        QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
        // Tab walks to the close button, and Escape closes from anywhere in the sheet.
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(window.activeFocusItem()->objectName(), QStringLiteral("closeButton"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(dismissed.size(), 1);
    }
};

QTEST_MAIN(TestMealCard)
#include "tst_mealcard.moc"
