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
class TestMainViewKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickItem *mainView() const
    {
        auto *container = m_window->property("container").value<QQuickItem *>();
        return container ? container->property("content").value<QQuickItem *>() : nullptr;
    }
    PathModel *path() const
    {
        auto *vm = mainView() ? mainView()->property("viewModel").value<MainViewModel *>() : nullptr;
        return vm ? vm->pathModel() : nullptr;
    }
    int depth() const
    {
        QObject *stack = mainView()->property("stack").value<QObject *>();
        return stack->property("depth").toInt();
    }

private slots:
    void init()
    {
        m_context = std::make_unique<AppContext>(
            AppContext::Options { .inMemoryStore = true, .startServices = false });
        m_context->preferences().setOnboarded(true);
        m_context->auth()->signInWithGoogle();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        QTRY_VERIFY(path());
        mainView()->setProperty("animated", false);
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void cleanup()
    {
        m_engine.reset();
        m_context.reset();
    }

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
        QTest::qWait(50);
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
        QTest::qWait(50);
        QCOMPARE(path()->count(), 1);
        m_context->camera().setShowPopup(false);
        QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(path()->count(), 0);
    }
};

QTEST_MAIN(TestMainViewKeys)
#include "tst_mainviewkeys.moc"
