#include "MainWindowFixture.h"
#include "model/Food.h"
#include "platform/Sandbox.h"
#include "store/FoodActionsCoreData.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

// The food page reports each time it is shown ("page_viewed" with "set_log") through the
// analytics the app hands it, as every other page does: a logged food opened from its row
// on home, opened again, and shown again when a page above it closes. The events are read
// where they land, the analytics file of the data root.
class TestFoodPageView : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The page names of every "page_viewed" in the analytics file, in order.
    static QStringList pagesViewed()
    {
        QFile file(Sandbox::dataRoot() + QStringLiteral("/analytics.jsonl"));
        QStringList pages;
        if (!file.open(QIODevice::ReadOnly))
            return pages;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject payload = QJsonDocument::fromJson(line).object().value("payload").toObject();
            if (payload.value("name").toString() == QLatin1String("page_viewed"))
                pages.append(payload.value("properties").toObject().value("page_name").toString());
        }
        return pages;
    }
    static qsizetype setLogViews() { return pagesViewed().count(QStringLiteral("set_log")); }

    void openFoodRow()
    {
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child("foodRow")) && row->isVisible());
        clickSettled(row);
        QTRY_COMPARE(depth(), 2);
    }

private slots:
    void init()
    {
        // A page handed no analytics would only warn, and its views would be lost.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No analytics to report")));
        openMainWindow(false);
        FoodActionsCoreData::addFood(m_context->store(), mealNow(QStringLiteral("Green salad"), 180));
    }
    void cleanup() { closeMainWindow(); }

    void foodPageReportsEachShowing()
    {
        const qsizetype before = setLogViews();
        openFoodRow();
        QTRY_COMPARE(setLogViews(), before + 1);

        // Back home and in again: a second view.
        path()->clear();
        QTRY_COMPARE(depth(), 1);
        openFoodRow();
        QTRY_COMPARE(setLogViews(), before + 2);

        // A page on top of it and closed again shows it once more.
        QQuickItem *fix = itemNamed(topPage(), QStringLiteral("fixResultsButton"));
        QVERIFY(fix);
        clickSettled(fix);
        QTRY_COMPARE(depth(), 3);
        QCOMPARE(setLogViews(), before + 2);
        path()->removeLast(1);
        QTRY_COMPARE(depth(), 2);
        QTRY_COMPARE(setLogViews(), before + 3);
    }
};

QTEST_MAIN(TestFoodPageView)
#include "tst_foodpageview.moc"
