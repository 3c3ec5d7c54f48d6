#include "FocusEvents.h"
#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

// What a screen reader meets of the app's alerts: each sits in a dialog named by its
// title, the second time it opens too; and Update on the new-version alert, with no store
// page to open, moves the keyboard once, to the alert that says so, whichever way it was
// pressed.
class TestAlertDialogs : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    enum Way { Click, Space, Return, Press };

    QQuickItem *focused() const { return m_window->activeFocusItem(); }

    // An alert built from its file over the main view, as its presenter builds it.
    QQuickItem *alertFrom(QQmlComponent &component, const QString &file, const QVariantMap &inputs)
    {
        component.loadUrl(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/") + file));
        auto *holder = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties(inputs, qmlContext(mainView())));
        if (!holder)
            return nullptr;
        holder->setParentItem(m_window->contentItem());
        return holder;
    }
    // Opens the alert of that title the way the app does; returns its popup.
    QObject *openAlert(const QString &title, QQmlComponent &component)
    {
        if (title == QLatin1String("New version available")) {
            viewModel()->setShowingUpdateAlert(true);
            QQuickItem *later = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        return (later = shownItemNamed(m_window->contentItem(), QStringLiteral("Later")));
                    },
                    Deadline::ms(8000)))
                return nullptr;
            return popupOf(later);
        }
        if (title == QLatin1String("Could not open the store page")) {
            viewModel()->setShowingUpdateAlert(true);
            QQuickItem *update = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        return (update = shownItemNamed(m_window->contentItem(), QStringLiteral("Update")));
                    },
                    Deadline::ms(8000)))
                return nullptr;
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(update).toPoint());
        } else if (!m_holder) {
            if (title == QLatin1String("Not saved when Brivo stopped")) {
                m_holder = alertFrom(component, QStringLiteral("StoreNoticeAlert.qml"),
                    { { QStringLiteral("notice"), QStringLiteral("“Oat porridge” was being saved.") },
                        { QStringLiteral("title"), title } });
            } else {
                m_holder = alertFrom(component, QStringLiteral("DeletionFailedAlert.qml"),
                    { { QStringLiteral("deletion"),
                        QVariantMap {
                            { QStringLiteral("errorMessage"), QStringLiteral("No connection") } } } });
            }
        }
        if (m_holder)
            QMetaObject::invokeMethod(m_holder->property("alert").value<QObject *>(), "open");
        QQuickItem *message = nullptr;
        if (!QTest::qWaitFor([&] { return (message = alertMessage(title)); }, Deadline::ms(8000)))
            return nullptr;
        return popupOf(message);
    }
    // The alert's message on show, as a screen reader meets it: the item of the alert's
    // role named by its title.
    QQuickItem *alertMessage(const QString &title) const
    {
        std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
            if (!item->isVisible() || item->opacity() <= 0)
                return nullptr;
            if (accessibleName(item) == title
                && AccessibilityCheck::accessible(item, "role").toInt() == QAccessible::AlertMessage)
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = find(child))
                    return found;
            return nullptr;
        };
        return find(m_window->contentItem());
    }
    // The popup an item of it lies in.
    static QObject *popupOf(QQuickItem *item)
    {
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            if (up->inherits("QQuickPopupItem"))
                return up->parent();
        }
        return nullptr;
    }
    QPointer<QQuickItem> m_holder;

private slots:
    void init() { openMainWindow(true); }
    void cleanup()
    {
        delete m_holder;
        closeMainWindow();
    }

    // A screen reader walking up from an alert's message meets a dialog named as the
    // alert, never one without a name; opened a second time too.
    void everyAlertSitsInADialogNamedByItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        for (const char *title : { "New version available", "Could not open the store page",
                 "Not saved when Brivo stopped", "Your account was not deleted completely" })
            QTest::newRow(title) << title;
    }
    void everyAlertSitsInADialogNamedByItsTitle()
    {
        QFETCH(QString, title);
        qputenv("BRIVO_APP_STORE_ID", "none");
        const auto restore = qScopeGuard([] { qunsetenv("BRIVO_APP_STORE_ID"); });
        QAccessible::setActive(true);
        QQmlComponent component(m_engine.get());
        for (int use = 1; use <= 2; ++use) {
            const QString when = QStringLiteral(" (use %1)").arg(use);
            QObject *popup = openAlert(title, component);
            QVERIFY2(popup, qPrintable(title + when));
            QQuickItem *message = nullptr;
            QTRY_VERIFY((message = alertMessage(title)));
            QVERIFY(waitForRest());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(message);
            QVERIFY(iface);
            QCOMPARE(iface->role(), QAccessible::AlertMessage);
            int dialogs = 0;
            for (QAccessibleInterface *up = iface->parent(); up; up = up->parent()) {
                if (up->role() != QAccessible::Dialog)
                    continue;
                ++dialogs;
                QVERIFY2(up->text(QAccessible::Name) == title,
                    qPrintable(QStringLiteral("a dialog named \"%1\" around \"%2\"%3")
                                   .arg(up->text(QAccessible::Name), title, when)));
            }
            QVERIFY2(dialogs > 0, qPrintable(title + when));
            // Closed by its first button, as OK, Later or Close closes it.
            QMetaObject::invokeMethod(popup, "close");
            QTRY_VERIFY(!alertMessage(title));
            QVERIFY(waitForRest());
            if (title == QLatin1String("Could not open the store page"))
                QTRY_VERIFY(!viewModel()->showingUpdateAlert());
        }
    }

    // Update pressed with no store page to open: the keyboard goes from Update to the OK
    // of the alert that says so, and nowhere in between; OK gives it back to where it was
    // before the first alert came. The second time too.
    void updateWithNoStorePageMovesTheKeyboardOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("clicked") << int(Click);
        QTest::newRow("Space") << int(Space);
        QTest::newRow("Return") << int(Return);
        QTest::newRow("the reader's Press") << int(Press);
    }
    void updateWithNoStorePageMovesTheKeyboardOnce()
    {
        QFETCH(int, way);
        qputenv("BRIVO_APP_STORE_ID", "none");
        const auto restore = qScopeGuard([] { qunsetenv("BRIVO_APP_STORE_ID"); });
        for (int use = 1; use <= 2; ++use) {
            const QString when = QStringLiteral(" (use %1)").arg(use);
            QVERIFY(waitForRest());
            QQuickItem *before = focused();
            viewModel()->setShowingUpdateAlert(true);
            QQuickItem *update = nullptr;
            QTRY_VERIFY((update = shownItemNamed(m_window->contentItem(), QStringLiteral("Update"))));
            QVERIFY(waitForRest());
            if (way == Space || way == Return) {
                update->forceActiveFocus(Qt::TabFocusReason);
                QTRY_VERIFY(update->hasActiveFocus());
            }
            FocusEvents::Recorder heard(m_window);
            if (way == Click) {
                clickSettled(update);
            } else if (way == Press) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(update);
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            } else {
                QTest::keyClick(m_window, way == Space ? Qt::Key_Space : Qt::Key_Return);
            }
            QQuickItem *ok = nullptr;
            QTRY_VERIFY((ok = shownItemNamed(m_window->contentItem(), QStringLiteral("OK"))));
            QTRY_COMPARE(focused(), ok);
            QVERIFY(waitForRest());
            QTRY_VERIFY(!shownItemNamed(m_window->contentItem(), QStringLiteral("New version available")));
            QCOMPARE(focused(), ok);
            // A click gives the button it pressed the keyboard first, as it does anywhere.
            QList<QQuickItem *> moves;
            for (const FocusEvents::Heard &event : heard.heard())
                if (!(way == Click && moves.isEmpty() && event.item == update))
                    moves.append(event.item);
            QVERIFY2(moves == QList<QQuickItem *> { ok }, qPrintable(heard.all() + when));
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_VERIFY(
                !shownItemNamed(m_window->contentItem(), QStringLiteral("Could not open the store page")));
            QVERIFY(waitForRest());
            QVERIFY2(focused() == before,
                qPrintable(FocusStops::nameOf(focused()) + QStringLiteral(", not ")
                    + FocusStops::nameOf(before) + when));
        }
    }
};

QTEST_MAIN(TestAlertDialogs)
#include "tst_alertdialogs.moc"
