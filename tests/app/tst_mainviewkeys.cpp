#include "MainWindowFixture.h"
#include "app/AppContext.h"
#include "app/MainViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "food/FoodRoutes.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "settings/SettingsRoutes.h"
#include "ui/PathModel.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The desktop's ways back on the main view, as the keyboard sends them: Esc and Alt+Left
// close the top page, then the next, and never the main view itself; with the log-food
// popup open they leave the pages alone.
class TestMainViewKeys : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    void keysCloseOnePageAtATime_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }

    void keysCloseOnePageAtATime()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        path()->append(PersonalDetailsPageLink {});
        path()->append(AdjustGoalsPageLink {});
        QTRY_COMPARE(depth(), 3);
        QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(path()->count(), 1);
        QTRY_COMPARE(depth(), 2);
        QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(depth(), 1);
        // At the root nothing more happens: the main view stays.
        QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(waitForRest());
        QCOMPARE(depth(), 1);
        QVERIFY(mainView());
    }

    // At start the main view shows in the first frame, fully, with only what that frame
    // shows built; a later switch of screens fades the new one in.
    void firstFrameShowsTheMainViewAtOnce()
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QQuickItem *first = mainView();
        QVERIFY(first);
        QCOMPARE(first->opacity(), 1.0);
        QVERIFY(first->isVisible());

        QVERIFY(!m_window->findChild<QObject *>(QStringLiteral("infoPage")));
        first->property("viewModel").value<MainViewModel *>()->setTab(1);
        QTRY_VERIFY(m_window->findChild<QObject *>(QStringLiteral("infoPage")));

        m_context->auth()->performSignOut();
        QTRY_VERIFY(mainView() && mainView() != first);
        QVERIFY(mainView()->opacity() < 1.0);
        QTRY_COMPARE(mainView()->opacity(), 1.0);
    }

    void popupKeepsThePagesUnderIt()
    {
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        m_context->camera().setShowPopup(true);
        QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(waitForRest());
        QCOMPARE(path()->count(), 1);
        m_context->camera().setShowPopup(false);
        QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(path()->count(), 0);
    }
};

QTEST_MAIN(TestMainViewKeys)
#include "tst_mainviewkeys.moc"
