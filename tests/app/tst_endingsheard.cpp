#include "MainWindowFixture.h"
#include "ReaderEvents.h"
#include "TestSupport.h"
#include "model/Exercise.h"
#include "model/Food.h"
#include "platform/RemoteConfigClient.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/UnkeptMeals.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>

#include <chrono>
#include <optional>

// What a screen reader hears as something ends, in the real main window: an entry deleted
// from its page's menu is said by its name, once, however the entry was chosen, and the
// keyboard lands once; an alert that opens as the window first shows takes the keyboard
// once, after the window is active. (tst_focusheard hears the built app on the desktop's
// accessibility bus itself: the alert told before its button, home telling of no alert
// without words.)
class TestEndingsHeard : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    std::optional<ReaderEvents::Recorder> m_heard;
    // What the window's notices and alerts said as they came on show, in order.
    QStringList m_told;
    QList<QMetaObject::Connection> m_telling;

    // Notes what each notice and alert of the window reads as it comes on show from now.
    void watchTold()
    {
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            items.append(item->childItems());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            if (!iface
                || (iface->role() != QAccessible::Notification && iface->role() != QAccessible::AlertMessage))
                continue;
            m_telling.append(connect(item, &QQuickItem::visibleChanged, item, [this, item] {
                if (item->isVisible())
                    m_told.append(accessibleName(item));
            }));
        }
    }
    QString heard() const
    {
        return (m_heard ? m_heard->lines() : QStringList()).join(QLatin1Char('\n'))
            + QStringLiteral("\ntold: ") + m_told.join(QStringLiteral(" | "));
    }

    // Acts on the control the way given: the keys with the keyboard on it, a click at its
    // centre, or the reader's Press.
    void act(QQuickItem *control, const QString &way)
    {
        if (way == QLatin1String("click")) {
            clickSettled(control);
        } else if (way == QLatin1String("reader's Press")) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            QTRY_VERIFY(control->hasActiveFocus());
            QTest::keyClick(m_window, way == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
        }
    }

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_heard)
            qInfo().noquote() << "Heard:\n" << heard();
        for (const QMetaObject::Connection &connection : std::as_const(m_telling))
            disconnect(connection);
        m_telling.clear();
        m_told.clear();
        closeMainWindow();
        m_heard.reset();
    }

    // A food, a run and a described workout, each deleted from its page's menu, the entry
    // chosen by Return, Space, a click or the reader's Press: each way leaves the entry
    // gone from the store and from home, says "<its name> deleted" once as the page goes
    // (no alert besides), and moves the keyboard once, to a control a reader names.
    void aDeletionIsSaidOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("said");
        const std::pair<const char *, const char *> kinds[] = { { "food", "Pasta Carbonara deleted" },
            { "run", "Run deleted" }, { "described workout", "Swim laps deleted" } };
        for (const auto &[kind, said] : kinds)
            for (const char *way : { "Return", "Space", "click", "reader's Press" })
                QTest::addRow("%s, %s", kind, way) << kind << way << said;
    }
    void aDeletionIsSaidOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(QString, said);
        const bool food = kind == QLatin1String("food");
        const Food meal = mealNow(QStringLiteral("Pasta Carbonara"), 320);
        Exercise workout = runNow();
        if (kind == QLatin1String("described workout")) {
            workout.type = ExerciseType::custom;
            workout.name = QStringLiteral("Swim laps");
            workout.text = QStringLiteral("Swam laps for half an hour");
        }
        openMainWindow(true, true, [&](AppContext &context) {
            if (food)
                FoodActionsCoreData::addFood(context.store(), meal);
            else
                ExerciseActions::addExercise(context.store(), workout);
        });
        const auto stored = [&] {
            return food ? FoodActionsCoreData::fetchFoodEntity(m_context->store(), meal.id) != nullptr
                        : ExerciseActions::fetchEntity(m_context->store(), workout.id) != nullptr;
        };
        const char *rowName = food ? "foodRow" : "exerciseRow";
        // Its page opened from its row on home by the keyboard, the menu by its button,
        // and the entry reached with Down.
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child(rowName)) && row->isVisible());
        QVERIFY(waitForRest());
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        auto *button = topPage()->findChild<QQuickItem *>(QStringLiteral("menuButton"));
        QVERIFY(button);
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = child(food ? "deleteFoodItem" : "deleteExerciseItem")) && entry->isVisible());
        QVERIFY(waitForRest());
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_VERIFY(entry->hasActiveFocus());
        QVERIFY(waitForRest());

        m_heard.emplace();
        watchTold();
        act(entry, way);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stored());
        QVERIFY(waitForRest());
        QTRY_VERIFY(!child(rowName) || !child(rowName)->isVisible());
        QCOMPARE(m_told, QStringList { said });
        const QStringList moves = m_heard->focus();
        QCOMPARE(moves.size(), 1);
        QVERIFY2(!moves.constFirst().section(QLatin1Char('|'), 2).isEmpty(), qPrintable(moves.constFirst()));
    }

    // An alert that opens as the window first shows (a meal the last run did not save, over
    // home or over a new user's onboarding; the prompt of a new version) takes the keyboard
    // once: one focus event, on its default button, after the window is active, and none
    // on the alert before. Answered by Return, Space, a click or the reader's Press, it goes,
    // and the keyboard lands once, on a control a reader names.
    void anAlertAtTheStartTakesTheKeyboardOnce_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("way");
        const std::pair<const char *, const char *> starts[] = { { "a meal not saved, over home", "meal" },
            { "a meal not saved, over the onboarding", "meal, new user" },
            { "a new version", "new version" } };
        for (const auto &[row, start] : starts)
            for (const char *way : { "Return", "Space", "click", "reader's Press" })
                QTest::addRow("%s, %s", row, way)
                    << start << (qstrcmp(start, "new version") ? "OK" : "Later") << way;
    }
    void anAlertAtTheStartTakesTheKeyboardOnce()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, way);
        ScopedDataRoot root;
        const auto closes = qScopeGuard([this] { closeMainWindow(); });
        QTemporaryFile config;
        const auto unset = qScopeGuard([] { qunsetenv("BRIVO_REMOTE_CONFIG_SOURCE"); });
        const bool onboarded = start != QLatin1String("meal, new user");
        if (onboarded) {
            // Onboarded and signed in by an earlier run, as a user starting the app is.
            AppContext earlier(AppContext::Options { .startServices = false });
            earlier.preferences().setOnboarded(true);
            earlier.auth()->signInWithGoogle();
            QTRY_VERIFY(earlier.auth()->isSignedIn());
        }
        if (start.startsWith(QLatin1String("meal"))) {
            const QString store = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier())
                + QStringLiteral("/Model.sqlite");
            QVERIFY(QDir().mkpath(QFileInfo(store).path()));
            UnkeptMeals::note(store, QStringLiteral("Lentil soup"), Clock::current().now());
        } else {
            // The remote configuration names a newer version, fetched and made active by an
            // earlier run: this start reads it at once.
            QVERIFY(config.open());
            config.write(R"json({"force_update_current_version": "99.0.0(1)"})json");
            config.close();
            qputenv("BRIVO_REMOTE_CONFIG_SOURCE", config.fileName().toLocal8Bit());
            RemoteConfigClient earlier;
            bool fetched = false;
            earlier.fetch(std::chrono::seconds(0),
                [&](RemoteConfigClient::FetchStatus status, const std::optional<QString> &) {
                    fetched = status == RemoteConfigClient::FetchStatus::Success;
                });
            QTRY_VERIFY(fetched);
            earlier.activate();
        }
        m_heard.emplace();
        openMainWindow(true, false, {}, onboarded);
        QQuickItem *answer = nullptr;
        QTRY_VERIFY((answer = shownItemNamed(m_window->contentItem(), button)) && answer->hasActiveFocus());
        QVERIFY(waitForRest());
        // Before the window is active, the screen beneath may be heard arriving, never the
        // alert; from then on, the one move is to its button.
        const QStringList lines = m_heard->lines();
        const qsizetype active = lines.indexOf(QStringLiteral("active"));
        QVERIFY2(active >= 0, qPrintable(heard()));
        const QStringList before = lines.mid(0, active);
        const QStringList after = lines.mid(active + 1);
        QVERIFY2(before.filter(ReaderEvents::Recorder::focusOn(QAccessible::Button, button)).isEmpty()
                && before.filter(QStringLiteral("|%1|").arg(int(QAccessible::Dialog))).isEmpty(),
            qPrintable(heard()));
        QVERIFY2(after == QStringList { ReaderEvents::Recorder::focusOn(QAccessible::Button, button) },
            qPrintable(heard()));

        m_heard->clear();
        act(answer, way);
        QTRY_VERIFY(!shownItemNamed(m_window->contentItem(), button));
        QVERIFY(waitForRest());
        const QStringList moves = m_heard->focus();
        QVERIFY2(moves.size() == 1 && !moves.constFirst().section(QLatin1Char('|'), 2).isEmpty(),
            qPrintable(heard()));
    }
};

QTEST_MAIN(TestEndingsHeard)
#include "tst_endingsheard.moc"
