#include "app/QuitSignals.h"
#include "app/StoreFailureWindow.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

// The window that explains a store failure: it carries the message and is dismissed by
// keyboard, by its Quit button and by closing it; offscreen it never waits.
class TestStoreFailureWindow : public QObject
{
    Q_OBJECT

private slots:
    void dismissal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Quit button") << "click";
        QTest::newRow("window closed") << "close";
    }
    void dismissal()
    {
        QFETCH(QString, how);
        const QString message
            = QStringLiteral("Unresolved error file is not a database, {store: /data/Model.sqlite}");
        StoreFailureWindow window(message);
        QCOMPARE(window.message(), message);
        QSignalSpy dismissed(&window, &StoreFailureWindow::dismissed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A click beside the button, and other keys, leave it up.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(&window, Qt::Key_A);
        QCOMPARE(dismissed.size(), 0);
        QVERIFY(window.isVisible());

        if (how == QLatin1String("Esc"))
            QTest::keyClick(&window, Qt::Key_Escape);
        else if (how == QLatin1String("Enter"))
            QTest::keyClick(&window, Qt::Key_Return);
        else if (how == QLatin1String("click"))
            QTest::mouseClick(&window, Qt::LeftButton, {}, window.quitButtonRect().center());
        else
            window.close();
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(!window.isVisible());
        QVERIFY(window.quitButtonRect().bottom() < window.height());
    }

    void offscreenDoesNotWait()
    {
        QElapsedTimer timer;
        timer.start();
        StoreFailureWindow::showAndWait(QStringLiteral("Unresolved error, {store: /x}"));
        QVERIFY(timer.elapsed() < 5000);
    }

    // A logout or `kill` while the window explains a store that cannot be opened (at
    // start-up, before the application's own loop runs) ends the app at the first
    // signal: the window's loop ends, and the app quits from there.
    void sessionEndClosesTheWindow()
    {
        QuitSignals quitSignals;
        QVERIFY(quitSignals.isActive());
        QSignalSpy received(&quitSignals, &QuitSignals::received);
        StoreFailureWindow window(QStringLiteral("Unresolved error file is not a database, {store: /x}"));
        // A signal that is lost fails the test instead of holding it up.
        bool lost = false;
        QTimer::singleShot(10000, &window, [&] {
            lost = true;
            window.close();
        });
        QTimer::singleShot(200, [] { ::kill(::getpid(), SIGTERM); });
        window.waitForDismissal();
        QVERIFY2(!lost, "the first SIGTERM did not end the window's loop");
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.constFirst().constFirst().toInt(), int(SIGTERM));
    }
};

QTEST_MAIN(TestStoreFailureWindow)
#include "tst_storefailurewindow.moc"
