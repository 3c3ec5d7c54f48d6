#include "app/AppContext.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The main view judges yesterday's calories each time it comes back on screen, not only
// at start-up: an app left open past midnight judges the day that just ended when the
// user returns to its window.
class TestCalorieCheckOnAppear : public QObject
{
    Q_OBJECT

    const QTimeZone m_zone = QTimeZone::utc();

private slots:
    void judgesTheNewYesterdayOnReturn()
    {
        FixedClock clock(QDateTime(QDate(2026, 3, 30), QTime(21, 0), m_zone), m_zone);
        ScopedClock installed(&clock);
        AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
        Preferences &prefs = context.preferences();
        prefs.setOnboarded(true);
        // Nothing is logged: with a goal of 50 every day comes within 100 of it.
        prefs.setCalorieGoal(50);
        prefs.setLastDayLoggedCalorieGoal(QDateTime(QDate(2026, 3, 1), QTime(8, 0), m_zone));
        context.auth()->signInWithGoogle();

        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window, Deadline::ms(5000)));
        QTRY_COMPARE(prefs.lastDayLoggedCalorieGoal(), clock.now());

        // The user works in another window past midnight, then comes back.
        QWindow other;
        other.resize(100, 100);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other, Deadline::ms(5000)));
        clock.setNow(QDateTime(QDate(2026, 3, 31), QTime(0, 30), m_zone));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window, Deadline::ms(5000)));
        QTRY_COMPARE(prefs.lastDayLoggedCalorieGoal(), clock.now());
    }
};

QTEST_MAIN(TestCalorieCheckOnAppear)
#include "tst_caloriecheckonappear.moc"
