#pragma once

// The app's real window on an in-memory store with an onboarded, signed-in user, so a test
// meets the main view as a user does. A test derives from it next to QObject, calls
// openMainWindow() in init() and closeMainWindow() in cleanup(). Included by the main-view
// tests; only the sample entries it makes are built in its source.

#include "InputReady.h"
#include "ScreenRest.h"
#include "app/AppContext.h"
#include "app/DrawCheck.h"
#include "app/MainViewModel.h"
#include "capture/MediaModule.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "settings/SettingsRoutes.h"
#include "ui/PathModel.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

struct Exercise;
struct Food;

class MainWindowFixture
{
protected:
    // Each window's own clipboard: a test reads exactly what its pages copied, never what
    // an earlier window or another program left on the desktop's.
    std::unique_ptr<MemoryClipboard> m_clipboard;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    // Whether the window was made to take the keyboard: its inputs then wait for it to be
    // active as well as shown.
    bool m_activated = false;
    // The test and its windows see the same day and hour, whatever the machine's clock says
    // (a run just before midnight meets the same "today" throughout), in the machine's zone;
    // a test that needs another time installs a clock of its own over it.
    FixedClock m_windowClock { QDateTime(QDate(2026, 5, 12), QTime(12, 0)) };
    // The app's deferred work (a notice's pause, the loading page's stages) comes ten times
    // sooner, in the same order, so the window comes to rest sooner after a step; a test
    // that drives the time itself installs a scheduler of its own over it.
    HurriedScheduler m_hurried { 10 };
    ScopedShared<Scheduler> m_hurriedShared { &m_hurried };
    // Tells when the window has come to rest after a step.
    ScreenRest m_rest;

public:
    MainWindowFixture()
    {
        if (&Clock::current() == &Clock::system())
            Clock::install(&m_windowClock);
    }
    virtual ~MainWindowFixture()
    {
        if (&Clock::current() == &m_windowClock)
            Clock::install(nullptr);
    }
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

protected:
    // A food logged now (by the window's clock), one serving, for a test to open on the food page (and to
    // store first where the page must find its row).
    static Food mealNow(const QString &name, qint64 servingCalories);
    // A 30-minute run at medium intensity done now (by the window's clock), for a test to store or open.
    static Exercise runNow();

    // Loads the window without animations; with activate, it also takes the keyboard.
    // With inMemoryStore false the app keeps its store and health data in the data root's
    // files, as it does when run; prepare, when given, sets the context up before the window
    // is built (a profile the first day's load already reads). Without onboarded, the window
    // shows a new user's onboarding instead.
    void openMainWindow(bool activate, bool inMemoryStore = true,
        const std::function<void(AppContext &)> &prepare = {}, bool onboarded = true)
    {
        m_clipboard = std::make_unique<MemoryClipboard>();
        m_context = std::make_unique<AppContext>(AppContext::Options {
            .inMemoryStore = inMemoryStore, .startServices = false, .clipboard = m_clipboard.get() });
        m_context->preferences().setOnboarded(onboarded);
        if (onboarded)
            m_context->auth()->signInWithGoogle();
        if (prepare)
            prepare(*m_context);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The camera sheet's module, loaded from its folder on first use as in the app.
        if (const QString media = MediaModule::importPath(); !media.isEmpty())
            m_engine->addImportPath(media);
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        if (onboarded) {
            QTRY_VERIFY(path());
            mainView()->setProperty("animated", false);
        }
        m_activated = activate;
        QVERIFY2(InputReady::wait(m_window, nullptr, activate),
            activate ? "the window is shown and active" : "the window is shown");
    }
    void closeMainWindow()
    {
        m_engine.reset();
        m_context.reset();
        m_clipboard.reset();
        m_window = nullptr;
    }

    // Waits until what the last step set going is over (see ScreenRest); false when the
    // window never came to rest.
    bool waitForRest() { return m_rest.settle(m_window); }

    QQuickItem *mainView() const
    {
        auto *container = m_window->property("container").value<QQuickItem *>();
        return container ? container->property("content").value<QQuickItem *>() : nullptr;
    }
    MainViewModel *viewModel() const
    {
        return mainView() ? mainView()->property("viewModel").value<MainViewModel *>() : nullptr;
    }
    PathModel *path() const { return viewModel() ? viewModel()->pathModel() : nullptr; }
    // The item of that object name anywhere under `under`.
    static QQuickItem *itemNamed(QQuickItem *under, const QString &name)
    {
        if (under->objectName() == name)
            return under;
        for (QQuickItem *child : under->childItems())
            if (QQuickItem *found = itemNamed(child, name))
                return found;
        return nullptr;
    }
    // Every item of that object name under `under`, in tree order.
    static QList<QQuickItem *> itemsNamed(QQuickItem *under, const QString &name)
    {
        QList<QQuickItem *> found;
        if (under->objectName() == name)
            found.append(under);
        for (QQuickItem *child : under->childItems())
            found += itemsNamed(child, name);
        return found;
    }
    // The item of that object name anywhere in the window's item tree, popups included.
    QQuickItem *child(const char *name) const
    {
        return itemNamed(m_window->contentItem(), QLatin1String(name));
    }
    // The page on top of the main view's stack (the main view itself with none pushed).
    QQuickItem *topPage() const
    {
        return mainView()
            ->property("stack")
            .value<QObject *>()
            ->property("currentItem")
            .value<QQuickItem *>();
    }
    // How many pages the main view's stack holds, its root included.
    int depth() const { return mainView()->property("stack").value<QObject *>()->property("depth").toInt(); }

    static QString accessibleName(QQuickItem *item)
    {
        QQmlContext *context = qmlContext(item);
        if (!context)
            return {};
        QQmlExpression expression(context, item, QStringLiteral("Accessible.name"));
        const QVariant value = expression.evaluate();
        return expression.hasError() ? QString() : value.toString();
    }
    // The shown item of that accessible name under `under`, or null.
    static QQuickItem *shownItemNamed(QQuickItem *under, const QString &name)
    {
        if (!under->isVisible() || under->opacity() <= 0)
            return nullptr;
        if (accessibleName(under) == name)
            return under;
        for (QQuickItem *child : under->childItems())
            if (QQuickItem *found = shownItemNamed(child, name))
                return found;
        return nullptr;
    }
    static QPointF centreOf(const QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }
    static QRectF sceneRect(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // Whether a click at the item's centre reaches it (nothing drawn over it takes it).
    bool reachable(QQuickItem *item) const
    {
        QQuickItem *top = DrawCheck::itemAt(m_window, centreOf(item));
        return top && (top == item || item->isAncestorOf(top) || top->isAncestorOf(item));
    }
    // A click at the item's centre once the window is ready for it and the item holds its
    // place (see InputReady; a test may aim at what is hidden, to see that it takes
    // nothing); false when that never came, the click sent all the same.
    bool clickAt(QQuickItem *item) const
    {
        const bool ready = InputReady::wait(m_window, item, m_activated, false);
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(item).toPoint());
        return ready;
    }
    // A click at the item's centre once the layout has placed it (an item just shown
    // moves while its row is laid out again).
    void clickSettled(QQuickItem *item) const
    {
        QVERIFY(item);
        QVERIFY2(InputReady::wait(m_window, item, m_activated),
            qPrintable(QStringLiteral("%1 is drawn where it stays").arg(item->objectName())));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(item).toPoint());
    }
    // A new user's onboarding in a window of its own, moved on to `page` (null when it
    // never gets there).
    OnboardingViewModel *onboardingAt(const QString &page)
    {
        closeMainWindow();
        openMainWindow(true, true, {}, false);
        auto *container = m_window->property("container").value<QQuickItem *>();
        OnboardingViewModel *vm = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    QQuickItem *content = container->property("content").value<QQuickItem *>();
                    vm = content ? content->property("viewModel").value<OnboardingViewModel *>() : nullptr;
                    return vm && !vm->loading();
                },
                Deadline::ms(8000)))
            return nullptr;
        for (int step = 0; step < 40 && vm->pageName() != page; ++step)
            vm->nextPage();
        return vm->pageName() == page ? vm : nullptr;
    }
    // Settings' personal details, the height-and-weight page's unit switch, then saved: the
    // display unit switched as a user switches it, with every wheel left alone.
    void switchUnitsOnPersonalDetails()
    {
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        clickSettled(itemNamed(topPage(), QStringLiteral("weightRow")));
        QTRY_COMPARE(depth(), 3);
        QQuickItem *unitSwitch = nullptr;
        QTRY_VERIFY((unitSwitch = itemNamed(topPage(), QStringLiteral("unitSwitch"))));
        clickSettled(unitSwitch);
        clickSettled(itemNamed(topPage(), QStringLiteral("saveChangesButton")));
        QTRY_COMPARE(depth(), 2);
        path()->clear();
        QTRY_COMPARE(depth(), 1);
    }
    // The health file and its journal gone, for a test that writes its own samples.
    static void removeHealthFile()
    {
        const QString path = HealthStore::defaultFilePath();
        for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(path + suffix);
    }
    // Types plain text key by key into whatever has the keyboard.
    void typeText(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
};
