/*
 * Saves one window's geometry to an ini file in a temporary directory, restores it into a second
 * window and compares size and position. Every test function makes its own directory and settings,
 * so no run sees what another one saved.
 */
#include "app/WindowGeometry.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The window opens with the size and place the user left it at, within what the screen
// and the window's minimum allow.
class TestWindowGeometry : public QObject
{
    Q_OBJECT

private slots:
    void restoresWhatWasSaved_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("placed");

        // Places are taken from the real screen, so the rows hold whatever its size or origin.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("on screen") << QRect(screen.topLeft() + QPoint(20, 30), QSize(400, 700))
                                   << QSize(400, 700) << true;
        // The size grows to the 360 by 640 minimum while the saved place is kept.
        QTest::newRow("smaller than the minimum")
            << QRect(screen.topLeft(), QSize(200, 300)) << QSize(360, 640) << true;
        // The size is still restored, but the place is dropped.
        QTest::newRow("off every screen")
            << QRect(screen.bottomRight() + QPoint(5000, 5000), QSize(400, 700)) << QSize(400, 700) << false;
    }

    void restoresWhatWasSaved()
    {
        QFETCH(QRect, saved);
        QFETCH(QSize, size);
        QFETCH(bool, placed);
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        {
            QQuickWindow first;
            first.setGeometry(saved);
            WindowGeometry::save(first, settings);
        }
        // The minimum has to be set before restoring, because the size is held to it there.
        QQuickWindow window;
        window.setMinimumSize(QSize(360, 640));
        // An unusable saved place must leave this position untouched.
        const QPoint before = window.position();
        WindowGeometry::restore(window, settings);
        QCOMPARE(window.size(), size);
        QCOMPARE(window.position(), placed ? saved.topLeft() : before);
    }

    void nothingSavedKeepsTheDefault()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        QQuickWindow window;
        window.resize(390, 844);
        WindowGeometry::restore(window, settings);
        QCOMPARE(window.size(), QSize(390, 844));
    }
};

QTEST_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
