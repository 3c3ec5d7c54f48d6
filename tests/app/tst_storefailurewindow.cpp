#include "app/StoreFailureWindow.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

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
};

QTEST_MAIN(TestStoreFailureWindow)
#include "tst_storefailurewindow.moc"
