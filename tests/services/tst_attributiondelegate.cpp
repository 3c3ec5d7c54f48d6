/*
 * Calls each attribution, event and session callback of AdjustSystemDelegate with and without a
 * result and compares the lines it writes. The lines reach the test through a writer function
 * given to the delegate. An integer in each row selects the callback, so the tables and the switch
 * have to keep the same order.
 */
#include <QtTest>

#include "services/AttributionSystemDelegate.h"

// The attribution delegate's two system-log lines per callback.
class TestAttributionDelegate : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<int>("callback");
        QTest::addColumn<bool>("withResult");
        QTest::addColumn<QStringList>("lines");
        const QStringList names { "attribution", "event success", "event failure", "session success",
            "session failure" };
        // Entry i belongs to names[i] and to case i in lines(). The second line keeps its trailing
        // space when there is no result.
        const QList<QStringList> expected { { "Attribution callback called!", "Attribution: " },
            { "Event success callback called!", "Event success data: " },
            { "Event failure callback called!", "Event failure data: " },
            { "Session success callback called!", "Session success data: " },
            { "Session failure callback called!", "Session failure data: " } };
        for (int i = 0; i < names.size(); ++i) {
            QTest::addRow("%s without result", qPrintable(names[i])) << i << false << expected[i];
            QStringList withData = expected[i];
            // With a result, its compact JSON follows the label on the same line, as in:
            // Attribution: {"network":"Organic"}.
            withData[1] += R"({"network":"Organic"})";
            QTest::addRow("%s with result", qPrintable(names[i])) << i << true << withData;
        }
    }
    void lines()
    {
        QFETCH(int, callback);
        QFETCH(bool, withResult);
        QFETCH(QStringList, lines);
        QStringList written;
        AdjustSystemDelegate delegate([&](const QString &line) { written << line; });
        bool handlerCalled = false;
        // Installed only to prove that none of these callbacks triggers the deep link handler.
        delegate.onDeepLinkResponse = [&](const std::optional<QUrl> &) { return handlerCalled = true; };
        const std::optional<QVariantMap> result = withResult
            ? std::optional<QVariantMap>(QVariantMap { { "network", "Organic" } })
            : std::nullopt;
        switch (callback) {
        case 0:
            delegate.attributionChanged(result);
            break;
        case 1:
            delegate.eventTrackingSucceeded(result);
            break;
        case 2:
            delegate.eventTrackingFailed(result);
            break;
        case 3:
            delegate.sessionTrackingSucceeded(result);
            break;
        // Takes index 4, the session failure row.
        default:
            delegate.sessionTrackingFailed(result);
        }
        QCOMPARE(written, lines);
        QVERIFY(!handlerCalled);
    }
};

QTEST_GUILESS_MAIN(TestAttributionDelegate)
#include "tst_attributiondelegate.moc"
