/*
 * Checks that requests to open a URL are recorded, announced and answered, using an opener that
 * keeps the URLs in a list. Two tests call it directly. The third installs it as the shared
 * instance and lets QML make the call, which shows that the QML singleton leads to the same
 * object.
 */
#include "platform/Shared.h"
#include "platform/UrlOpener.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestUrlOpener : public QObject
{
    Q_OBJECT

private slots:
    void recordsRequests_data();
    void recordsRequests();
    void reportsAnUnhandledScheme();
    void qmlOpensThroughTheSharedInstance();
};

void TestUrlOpener::recordsRequests_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web page") << "https://example.org/terms" << true;
    QTest::newRow("mail draft") << "mailto:help@example.org?subject=Feedback" << true;
    QTest::newRow("other app") << "instagram-stories://share?source_application=x" << true;
    // A URL without a scheme is refused before it is recorded, so it leaves neither a signal nor a
    // list entry.
    QTest::newRow("relative path refused") << "terms.html" << false;
    QTest::newRow("empty refused") << "" << false;
}

void TestUrlOpener::recordsRequests()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    RecordingUrlOpener opener;
    QSignalSpy requested(&opener, &UrlOpener::urlRequested);
    QCOMPARE(opener.openUrl(QUrl(url)), opened);
    QCOMPARE(requested.count(), opened ? 1 : 0);
    QCOMPARE(opener.requestedUrls(), opened ? QList<QUrl> { QUrl(url) } : QList<QUrl> {});
}

void TestUrlOpener::reportsAnUnhandledScheme()
{
    RecordingUrlOpener opener;
    opener.setHandled(false);
    QVERIFY(!opener.openUrl(QUrl(QStringLiteral("unknownapp://x"))));
    // Unlike a refused URL, one that nobody handles is still recorded; only the answer is false.
    QCOMPARE(opener.requestedUrls().size(), 1);
}

void TestUrlOpener::qmlOpensThroughTheSharedInstance()
{
    RecordingUrlOpener recorder;
    // Set before the engine exists, so that QML finds the recorder when it first looks up
    // UrlOpener.
    Shared<UrlOpener>::set(&recorder);
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nimport Brivo.Platform\n"
            "QtObject { property bool opened: UrlOpener.openUrl(\"https://example.org/privacy\") }",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The binding runs during create(), so creating the object is what makes the request.
        QVERIFY(object->property("opened").toBool());
    }
    // The recorder is a local, so the shared pointer must let go of it before the function
    // returns.
    Shared<UrlOpener>::set(nullptr);
    QCOMPARE(recorder.requestedUrls(), QList<QUrl> { QUrl(QStringLiteral("https://example.org/privacy")) });
}

QTEST_GUILESS_MAIN(TestUrlOpener)
#include "tst_urlopener.moc"
