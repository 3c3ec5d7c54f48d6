#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "TestSupport.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "food/FoodRoutes.h"
#include "food/SetLogViewModel.h"
#include "platform/Clipboard.h"
#include "services/AppEnvironment.h"
#include "store/FoodActionsCoreData.h"
#include "ui/RouteTable.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QSet>
#include <QTest>

// A page reaches the app-wide objects (the clock, the owner of work off the main thread,
// haptics, the clipboard...) through the one environment the composition root fills, never
// through a copy of its own: whatever holds an environment in the real main window (each
// page the route table opens and its view models, each tab, the log-food popup and the
// camera sheet) holds that one, and a copy made through a page lands on its clipboard.
class TestPageEnvironment : public QObject, public MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;

    // The first item on show under the window that declares the property.
    QQuickItem *shownWith(QQuickItem *under, const char *property) const
    {
        if (!under->isVisible())
            return nullptr;
        if (under->metaObject()->indexOfProperty(property) >= 0)
            return under;
        for (QQuickItem *child : under->childItems())
            if (QQuickItem *found = shownWith(child, property))
                return found;
        return nullptr;
    }

    // Each object on show in the window, and the items and view models within, that holds
    // an environment other than the app's one (or none), named by its class and object
    // name; `holding` counts those that hold the one.
    QStringList others(int &holding) const
    {
        QStringList found;
        QSet<QObject *> seen;
        QList<QObject *> next { m_window->contentItem() };
        while (!next.isEmpty()) {
            QObject *object = next.takeFirst();
            if (seen.contains(object))
                continue;
            seen.insert(object);
            next += object->children();
            if (auto *item = qobject_cast<QQuickItem *>(object))
                for (QQuickItem *child : item->childItems())
                    next.append(child);
            const int index = object->metaObject()->indexOfProperty("environment");
            if (index < 0)
                continue;
            QObject *held = object->metaObject()->property(index).read(object).value<QObject *>();
            if (held == &m_context->environment())
                ++holding;
            else
                found << QStringLiteral("%1 \"%2\" holds %3")
                             .arg(QString::fromLatin1(object->metaObject()->className()),
                                 object->objectName(),
                                 held ? QStringLiteral("another environment") : QStringLiteral("none"));
        }
        return found;
    }

    // Checks what is on show now, named `screen`: something holds the environment, and
    // all that holds one holds the app's.
    void checkScreen(const QString &screen)
    {
        int holding = 0;
        const QStringList wrong = others(holding);
        QVERIFY2(
            wrong.isEmpty(), qPrintable(screen + QStringLiteral(": ") + wrong.join(QStringLiteral("; "))));
        QVERIFY2(holding > 0, qPrintable(screen + QStringLiteral(": nothing holds the environment")));
    }

private slots:
    void init()
    {
        openMainWindow(true);
        m_context->captureServices().permission = &m_noCamera;
    }
    void cleanup() { closeMainWindow(); }

    // The pages of every route (each kind's samples), the tabs, the log-food popup and the
    // camera sheet.
    void everyScreenHoldsTheOneEnvironment()
    {
        QVERIFY(waitForRest());
        checkScreen(QStringLiteral("Home"));
        for (int tab : { 1, 2 }) {
            viewModel()->setTab(tab);
            QVERIFY(waitForRest());
            checkScreen(tab == 1 ? QStringLiteral("Analytics") : QStringLiteral("Settings"));
        }
        viewModel()->setTab(0);
        QVERIFY(waitForRest());

        QSet<QByteArray> holders;
        for (const RouteValue &route : m_context->routes().samples()) {
            path()->append(route);
            QTRY_COMPARE(depth(), 2);
            QVERIFY(waitForRest());
            int holding = 0;
            const QStringList wrong = others(holding);
            QVERIFY2(wrong.isEmpty(),
                qPrintable(QString::fromLatin1(route.kind()) + QStringLiteral(": ")
                    + wrong.join(QStringLiteral("; "))));
            if (topPage()->metaObject()->indexOfProperty("environment") >= 0)
                holders.insert(QByteArray(route.kind()));
            path()->popTop();
            QTRY_COMPARE(depth(), 1);
        }
        // The pages whose logic uses the app-wide objects are handed them.
        for (const char *kind : { "SetLogPageLink", "FixFoodPageLink", "FixMacroPageLink",
                 "UpdateNamePageLink", "SavedFoodListViewLink", "AdjustGoalsPageLink",
                 "BirthdayDetailsPageLink", "LogWithTextPageLink" })
            QVERIFY2(holders.contains(kind), kind);

        m_context->camera().setShowPopup(true);
        QVERIFY(waitForRest());
        checkScreen(QStringLiteral("log-food popup"));
        m_context->camera().setShowPopup(false);
        QVERIFY(waitForRest());
        m_context->camera().setOpen(true);
        QVERIFY(waitForRest());
        checkScreen(QStringLiteral("camera sheet"));
    }

    // The food page's card copied from its share sheet is on the clipboard the environment
    // holds, which is the one the window was given.
    void aCopyReachesTheEnvironmentsClipboard()
    {
        QCOMPARE(m_context->environment().clipboard, m_clipboard.get());
        const Food meal = mealNow(QStringLiteral("Oat porridge"), 320);
        FoodActionsCoreData::addFood(m_context->store(), meal);
        path()->append(SetLogPageLink { .food = meal, .numPagesToPop = 1 });
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        auto *page = topPage()->property("viewModel").value<SetLogViewModel *>();
        QVERIFY(page);
        page->share();
        QQuickItem *sheet = nullptr;
        QTRY_VERIFY((sheet = shownWith(m_window->contentItem(), "foodPreview")));
        QVERIFY(waitForRest());
        QVERIFY(QMetaObject::invokeMethod(sheet, "shareOn", Q_ARG(QVariant, QStringLiteral("copy"))));
        QTRY_VERIFY(!m_context->environment().clipboard->describe().isEmpty());
        const QStringList copied = m_context->environment().clipboard->describe();
        QVERIFY2(copied.size() == 1 && copied.constFirst().startsWith(QStringLiteral("image/png ")),
            qPrintable(copied.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestPageEnvironment)
#include "tst_pageenvironment.moc"
