#include "ReaderBus.h"
#include "app/QuitSignals.h"
#include "app/StoreFailureWindow.h"

#include "platform/SingleInstance.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <csignal>
#include <unistd.h>

namespace {
const QString kCannotOpen = StoreFailureWindow::headingFor(StoreFailure::cannotOpen);
} // namespace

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
        QTest::newRow("a screen reader's press") << "reader";
    }
    void dismissal()
    {
        QFETCH(QString, how);
        const QString message
            = QStringLiteral("Unresolved error file is not a database, {store: /data/Model.sqlite}");
        StoreFailureWindow window(kCannotOpen, message);
        QCOMPARE(window.message(), message);
        QSignalSpy dismissed(&window, &StoreFailureWindow::dismissed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)));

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
        else if (how == QLatin1String("reader")) {
            QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(&window);
            QVERIFY(alert && alert->child(0) && alert->child(0)->actionInterface());
            alert->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else
            window.close();
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(!window.isVisible());
        QVERIFY(window.quitButtonRect().bottom() < window.height());
    }

    // A screen reader meets an alert that says what happened, and its Quit button where it
    // is drawn.
    void readsAsAnAlertWithItsQuitButton()
    {
        const QString message = QStringLiteral("The data in /data is in use by another Brivo.");
        StoreFailureWindow window(QStringLiteral("Brivo's data is in use"), message);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)));
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(alert);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Brivo's data is in use"));
        QCOMPARE(alert->text(QAccessible::Description), message);
        QVERIFY(alert->parent() && alert->parent()->indexOfChild(alert) >= 0);
        QCOMPARE(alert->childCount(), 1);
        QAccessibleInterface *quit = alert->child(0);
        QVERIFY(quit);
        QCOMPARE(quit->role(), QAccessible::Button);
        QCOMPARE(quit->text(QAccessible::Name), QStringLiteral("Quit"));
        QCOMPARE(quit->parent(), alert);
        QCOMPARE(alert->indexOfChild(quit), 0);
        const QRect drawn = window.quitButtonRect();
        QCOMPARE(quit->rect(), QRect(window.mapToGlobal(drawn.topLeft()), drawn.size()));
        QCOMPARE(alert->childAt(quit->rect().center().x(), quit->rect().center().y()), quit);
        QVERIFY(quit->state().defaultButton);
    }

    // A screen reader hears the "data is in use" window as it opens, through the desktop's
    // accessibility bus (AT-SPI), as an alert with its heading, and then the Quit button that
    // has the keyboard. The real app on a display of its own, with another app holding the
    // data where it cannot be reached.
    void readerHearsTheInUseAlert()
    {
        if (const QString lack = ReaderBus::lacking(false, false); !lack.isEmpty())
            QSKIP(qPrintable(lack));

        QTemporaryDir root;
        SingleInstance holder(root.path());
        QCOMPARE(holder.claim({}), SingleInstance::Claim::first);
        QVERIFY(QFile::remove(holder.socketPath())); // held, and nobody answers

        const QString shown = QStringLiteral("object:state-changed:showing|alert|Brivo's data is in use|1");
        const QString focused = QStringLiteral("focus:|push button|Quit|0");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        const ReaderBus::Heard run
            = ReaderBus::listen(30, { QStringLiteral("--until"), shown, QStringLiteral("--until"), focused },
                { QStringLiteral(BRIVO_APP_PATH) }, env);
        QVERIFY2(run.ended, qPrintable(run.all()));
        const QStringList heard = run.lines();
        const QString said = run.all();
        QVERIFY2(heard.contains(shown), qPrintable(said));
        QVERIFY2(heard.contains(focused), qPrintable(said));
        QVERIFY2(heard.indexOf(shown) < heard.indexOf(focused), qPrintable(said));
    }

    void offscreenDoesNotWait()
    {
        QElapsedTimer timer;
        timer.start();
        StoreFailureWindow::showAndWait(kCannotOpen, QStringLiteral("Unresolved error, {store: /x}"));
        QVERIFY(timer.elapsed() < 5000);
    }

    // The sentence at the top says what happened: "cannot open its data" only where the
    // store could not be opened, and a sentence of its own for each other failure.
    void headingFitsTheFailure()
    {
        using Failure = StoreFailure;
        QCOMPARE(kCannotOpen, QStringLiteral("Brivo cannot open its data"));
        QSet<QString> headings { kCannotOpen };
        for (const Failure failure :
            { Failure::damaged, Failure::changedWhileRunning, Failure::cannotMove }) {
            const QString heading = StoreFailureWindow::headingFor(failure);
            QVERIFY2(!heading.contains(QStringLiteral("cannot open")), qPrintable(heading));
            headings.insert(heading);
        }
        QCOMPARE(headings.size(), 4);
        QVERIFY(
            StoreFailureWindow::headingFor(Failure::changedWhileRunning).contains(QStringLiteral("changed")));
    }

    // The message wraps between words, at the smallest size too; only a word wider than a
    // whole line (a long path) is broken inside, and no line runs past the window.
    void messageWrapsAtWords_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("unbreakable");
        const QString sentence = QStringLiteral(
            "Unresolved error The store file was overwritten or truncated while the app was running; "
            "its log of the latest entries is kept beside it");
        QTest::newRow("sentence") << sentence << QString();
        const QString path
            = QStringLiteral("/home/someone/.local/share/Brivo/AppGroup/group.com.ostrel.Brivo/"
                             "Model.sqlite-wal.replaced-1780000000000");
        QTest::newRow("long path") << sentence + QStringLiteral(" as ") + path << path;
        // What the store gives the window: sentences, then each path under what it is.
        QTest::newRow("path on a line of its own")
            << QStringLiteral("Brivo found its data file damaged while reading it, and stopped before "
                              "changing anything in it.\n\nData file:\n/data/Model.sqlite")
            << QString();
    }
    void messageWrapsAtWords()
    {
        QFETCH(QString, message);
        QFETCH(QString, unbreakable);
        StoreFailureWindow window(kCannotOpen, message);
        window.resize(window.minimumSize().width(), window.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)));
        const QStringList lines = window.messageLines();
        QVERIFY2(lines.size() > 2, qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.join(QString()), message);
        // A line break in the message is a line break in the window.
        qsizetype breakAt = -1;
        while ((breakAt = message.indexOf(QLatin1Char('\n'), breakAt + 1)) >= 0) {
            qsizetype end = 0;
            bool endsALine = false;
            for (const QString &line : lines)
                endsALine = endsALine || (end += line.size()) == breakAt + 1;
            QVERIFY2(endsALine, qPrintable(lines.join(QLatin1Char('|'))));
        }
        const QFontMetrics metrics(QGuiApplication::font());
        qsizetype at = 0;
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(
                metrics.horizontalAdvance(lines.at(i).trimmed()) <= window.width(), qPrintable(lines.at(i)));
            at += lines.at(i).size();
            if (i + 1 == lines.size())
                break;
            const bool betweenWords
                = message.at(at - 1) == QLatin1Char(' ') || message.at(at - 1) == QLatin1Char('\n');
            const qsizetype inPath = unbreakable.isEmpty() ? -1 : message.indexOf(unbreakable);
            const bool insideLongWord = inPath >= 0 && at > inPath && at < inPath + unbreakable.size();
            QVERIFY2(betweenWords || insideLongWord, qPrintable(lines.join(QLatin1Char('|'))));
        }
    }

    // The window comes up in the middle of the screen, whole, wherever the platform would
    // have put it.
    void opensInTheMiddleOfTheScreen()
    {
        StoreFailureWindow window(StoreFailureWindow::headingFor(StoreFailure::changedWhileRunning),
            QStringLiteral("Unresolved error The store file was removed or replaced while the app was "
                           "running, {store: /data/Model.sqlite}"));
        QRect shownAt;
        QTimer::singleShot(0, &window, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)));
            shownAt = window.geometry();
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        window.waitForDismissal();
        const QRect area = window.screen()->availableGeometry();
        QVERIFY2(
            area.contains(shownAt), qPrintable(QStringLiteral("%1,%2").arg(shownAt.x()).arg(shownAt.y())));
        QVERIFY((shownAt.center() - area.center()).manhattanLength() <= 4);
    }

    // A logout or `kill` while the window explains a store that cannot be opened (at
    // start-up, before the application's own loop runs) ends the app at the first
    // signal: the window's loop ends, and the app quits from there.
    void sessionEndClosesTheWindow()
    {
        QuitSignals quitSignals;
        QVERIFY(quitSignals.isActive());
        QSignalSpy received(&quitSignals, &QuitSignals::received);
        StoreFailureWindow window(
            kCannotOpen, QStringLiteral("Unresolved error file is not a database, {store: /x}"));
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
