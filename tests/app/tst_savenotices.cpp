#include "FullDisk.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "app/AccessibilityCheck.h"
#include "food/FoodRoutes.h"
#include "model/SavedFood.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "store/WeightLogActions.h"

#include <QAccessible>
#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// What a screen reader is told of a save the user makes, for every save the app tells of:
// "saved" (or "logged", "deleted") only once the save is kept, and the failure's own words
// when it is refused, with nothing of it stored; the same save goes through and is said
// as saved once nothing stands in its way. The refusals are the store's (SQLite's text for
// a full disk) and the preferences file's (a full disk). Each result is told once: a notice,
// never the notice and then the page's banner as an alert as well.
class TestSaveNotices : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    std::unique_ptr<ScopedDataRoot> m_root;
    // Every notice a reader was told since the test began, in order.
    QStringList m_heard;
    QMetaObject::Connection m_watch;

    enum class Refusal { store, disk };

    QSqlDatabase database() const { return m_context->store().viewContext().database(); }
    // The store refuses every write of that kind to the table with SQLite's words for a
    // full disk, until allowStore().
    void refuseStore(const QString &table, const QStringList &events)
    {
        for (const QString &event : events)
            QVERIFY(QSqlQuery(database())
                        .exec(QStringLiteral("CREATE TRIGGER refuse%1%2 BEFORE %1 ON %2 BEGIN "
                                             "SELECT RAISE(ABORT, 'database or disk is full'); END")
                                  .arg(event, table)));
    }
    void allowStore()
    {
        QSqlQuery triggers(database());
        QVERIFY(triggers.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                             "AND name LIKE 'refuse%'")));
        QStringList names;
        while (triggers.next())
            names << triggers.value(0).toString();
        for (const QString &name : std::as_const(names))
            QVERIFY(QSqlQuery(database()).exec(QStringLiteral("DROP TRIGGER ") + name));
    }
    // What the app keeps on disk: the preferences file and, with store, every row of the
    // tables a save writes (the window's store is in memory, out of a full disk's reach).
    QString kept(bool store = true) const
    {
        QStringList rows;
        for (const char *table : { "FoodEntity", "SavedFoodEntity", "ExerciseEntity", "WeightLogEntity" }) {
            if (!store)
                break;
            QSqlQuery query(database());
            if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table))))
                return QStringLiteral("unreadable ") + QLatin1String(table);
            while (query.next()) {
                QStringList values { QLatin1String(table) };
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        QFile file(m_context->preferences().store()->filePath());
        rows << QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return rows.join(QLatin1Char('\n'));
    }
    QQuickItem *onTop(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }
    // Whether a page closes as its save is confirmed (the store's answer comes after).
    static bool closes(const QString &what)
    {
        return what.startsWith(QLatin1String("weigh-in")) || what == QLatin1String("height and weight")
            || what.startsWith(QLatin1String("goal weight")) || what == QLatin1String("gender");
    }
    // Whether a node on show other than a notice reads `words`.
    bool shownBesideTheNotice(const QString &words) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            if (iface->role() != QAccessible::Notification
                && AccessibilityCheck::readerName(iface).contains(words))
                return true;
        }
        return false;
    }
    QQuickItem *waitFor(const char *name) const
    {
        QQuickItem *item = nullptr;
        [&] {
            QTRY_VERIFY((item = child(name)) && item->isVisible() && item->width() > 0 && reachable(item));
        }();
        return item;
    }
    // The first shown control a reader names `name` (or `name` and more after a comma).
    QQuickItem *control(const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            const QString spoken = AccessibilityCheck::readerName(iface);
            if (spoken == name || spoken.startsWith(name + QLatin1Char(',')))
                return qobject_cast<QQuickItem *>(iface->object());
        }
        return nullptr;
    }
    // Notes in `told` what each notice and alert of the window reads as it comes on show:
    // a reader says them as they show (the offscreen platform runs no bus, so their showing
    // is watched on the items themselves).
    QList<QMetaObject::Connection> watchTold(QStringList &told) const
    {
        QList<QMetaObject::Connection> watches;
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            items.append(item->childItems());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            if (!iface
                || (iface->role() != QAccessible::Notification && iface->role() != QAccessible::AlertMessage))
                continue;
            watches.append(connect(item, &QQuickItem::visibleChanged, item, [item, &told] {
                if (item->isVisible())
                    told.append(accessibleName(item));
            }));
        }
        return watches;
    }
    // Confirms the save: a click, or for a saved food's delete (under its row until swiped)
    // the keyboard.
    void confirmBy(const QString &what, QQuickItem *control)
    {
        if (what == QLatin1String("saved deleted")) {
            // Once the page has come to rest: a page still arriving gives the keyboard to its
            // own first control as it does.
            QVERIFY(waitForRest());
            control->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(control->hasActiveFocus());
            QTest::keyClick(m_window, Qt::Key_Space);
        } else {
            clickSettled(control);
        }
    }
    // Tab until the item has the keyboard.
    void tabTo(QQuickItem *item)
    {
        for (int i = 0; i < 40 && !item->hasActiveFocus(); ++i)
            QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_VERIFY(item->hasActiveFocus());
    }

    // Brings up the page of `what` with a change made, ready for its confirming control.
    void open(const QString &what)
    {
        if (what == QLatin1String("meal")) {
            path()->append(NilFood {});
            QTRY_COMPARE(depth(), 2);
        } else if (what == QLatin1String("edit") || what == QLatin1String("delete")) {
            path()->append(SetLogPageLink { .food = m_food });
            QTRY_COMPARE(depth(), 2);
        } else if (what == QLatin1String("run")) {
            clickSettled(waitFor("logButton"));
            QQuickItem *card = nullptr;
            QTRY_VERIFY((card = control(QStringLiteral("Log exercise"))) && reachable(card));
            clickSettled(card);
            QTRY_COMPARE(depth(), 2);
            QTRY_VERIFY((card = control(QStringLiteral("Run"))) && reachable(card));
            clickSettled(card);
            QTRY_COMPARE(depth(), 3);
        } else if (what == QLatin1String("goals")) {
            path()->append(AdjustGoalsPageLink {});
            QTRY_COMPARE(depth(), 2);
            QQuickItem *box = nullptr;
            QTRY_VERIFY((box = onTop("goalBox0")));
            clickSettled(box);
            QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
            typeText(QStringLiteral("1800"));
        } else if (what.startsWith(QLatin1String("saved"))) {
            path()->append(SavedFoodListViewLink {});
            QTRY_COMPARE(depth(), 2);
        } else if (what.startsWith(QLatin1String("weigh-in"))) {
            viewModel()->setTab(1);
            clickSettled(waitFor("updateWeightButton"));
            QTRY_COMPARE(depth(), 2);
            QQuickItem *wheel = nullptr;
            QTRY_VERIFY((wheel = onTop(what.endsWith(QLatin1String("kg")) ? "kgWheel" : "lbWheel")));
            clickSettled(wheel);
            QTest::keyClick(m_window, Qt::Key_Up);
        } else if (what == QLatin1String("height and weight")) {
            path()->append(PersonalDetailsPageLink {});
            QTRY_COMPARE(depth(), 2);
            clickSettled(onTop("heightRow"));
            QTRY_COMPARE(depth(), 3);
            QQuickItem *wheel = nullptr;
            QTRY_VERIFY((wheel = onTop("feetWheel")));
            clickSettled(wheel);
            QTest::keyClick(m_window, Qt::Key_Up);
        } else if (what == QLatin1String("gender")) {
            path()->append(PersonalDetailsPageLink {});
            QTRY_COMPARE(depth(), 2);
            clickSettled(waitFor("genderRow"));
            QTRY_COMPARE(depth(), 3);
            clickSettled(waitFor("optionFemale"));
        } else if (what.startsWith(QLatin1String("goal weight"))) {
            const bool analytics = what.endsWith(QLatin1String("Analytics"));
            if (analytics) {
                viewModel()->setTab(1);
                clickSettled(waitFor("updateGoalButton"));
                QTRY_COMPARE(depth(), 2);
            } else {
                path()->append(PersonalDetailsPageLink {});
                QTRY_COMPARE(depth(), 2);
                clickSettled(onTop("changeGoalButton"));
                QTRY_COMPARE(depth(), 3);
            }
            QQuickItem *ruler = nullptr;
            QTRY_VERIFY((ruler = onTop("goalRuler")));
            tabTo(ruler);
            QTest::keyClick(m_window, Qt::Key_Right);
        }
    }
    // The control that confirms the save of `what`, once it can be clicked.
    QQuickItem *confirming(const QString &what) const
    {
        QQuickItem *item = nullptr;
        [&] {
            if (what == QLatin1String("meal") || what == QLatin1String("edit")) {
                QTRY_VERIFY((item = onTop("saveButton")));
            } else if (what == QLatin1String("run")) {
                QTRY_VERIFY((item = control(QStringLiteral("Add"))) && item->isEnabled());
            } else if (what == QLatin1String("goals") || what.startsWith(QLatin1String("goal weight"))) {
                QTRY_VERIFY((item = onTop("doneButton")) && item->isVisible() && item->opacity() == 1.0);
            } else if (what == QLatin1String("saved")) {
                QTRY_VERIFY((item = onTop("logButton")) && item->width() > 0);
            } else if (what == QLatin1String("saved deleted")) {
                QTRY_VERIFY((item = onTop("deleteButton")) && item->width() > 0);
            } else if (what == QLatin1String("delete")) {
                QQuickItem *more = nullptr;
                QTRY_VERIFY((more = control(QStringLiteral("More actions"))) && reachable(more));
                clickSettled(more);
                QTRY_VERIFY((item = child("deleteFoodItem")) && item->isVisible());
            } else {
                QTRY_VERIFY((item = onTop("saveChangesButton")) && item->isVisible());
            }
        }();
        return item;
    }

    Food m_food;

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_food = mealNow(QStringLiteral("Oat porridge"), 320);
        openMainWindow(true, true, [this](AppContext &context) {
            Preferences &prefs = context.preferences();
            prefs.setCalorieGoal(2000);
            FoodActionsCoreData::addFood(context.store(), m_food);
            SavedFoodActions::addSavedFood(
                context.store(), SavedFood::fromFood(mealNow(QStringLiteral("Tomato soup"), 180), false));
            // A weight logged days ago: a weigh-in today adds an entry.
            QVERIFY(!WeightLogActions::insert(context.store(),
                WeightLog { QUuid::createUuid(), Clock::current().now().addDays(-3), 150,
                    MeasurementType::imperial }));
        });
        m_heard.clear();
        QQuickItem *notice = child("readerNotice");
        QVERIFY(notice);
        m_watch = connect(notice, &QQuickItem::visibleChanged, this, [this, notice] {
            if (notice->isVisible())
                m_heard.append(accessibleName(notice));
        });
    }
    void cleanup()
    {
        disconnect(m_watch);
        closeMainWindow();
        m_root.reset();
    }

    // Each notice, its refusal and what a reader is told of it. `said` holds %1 for the
    // figure the page shows where the notice names it.
    void aNoticeSaysWhatHappened_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("table"); // the store's table that refuses
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("refused"); // what a reader is told instead
        const QStringList adds { QStringLiteral("INSERT") };
        const QStringList writes { QStringLiteral("INSERT"), QStringLiteral("UPDATE") };
        const int store = int(Refusal::store);
        const int disk = int(Refusal::disk);
        const QString full = QStringLiteral("the disk is full");
        QTest::newRow("a new meal") << "meal"
                                    << "Meal saved" << store << "FoodEntity" << adds << "Not saved: " + full;
        QTest::newRow("a meal changed")
            << "edit"
            << "Changes saved" << store << "FoodEntity" << writes << "Not saved: " + full;
        QTest::newRow("a run") << "run"
                               << "Exercise saved" << store << "ExerciseEntity" << adds
                               << "Not saved: " + full;
        QTest::newRow("new goals") << "goals"
                                   << "Goals saved" << disk << QString() << QStringList()
                                   << "Not saved: " + full;
        QTest::newRow("a weigh-in in pounds, refused by the store")
            << "weigh-in lbs"
            << "Weight saved, %1" << store << "WeightLogEntity" << writes << "Not saved: " + full;
        QTest::newRow("a weigh-in in kilograms, refused by the store")
            << "weigh-in kg"
            << "Weight saved, %1" << store << "WeightLogEntity" << writes << "Not saved: " + full;
        QTest::newRow("height and weight")
            << "height and weight"
            << "Height and weight saved" << disk << QString() << QStringList() << "Not saved: " + full;
        QTest::newRow("a goal weight from Personal Details")
            << "goal weight"
            << "Goal weight saved, %1" << disk << QString() << QStringList() << "Not saved: " + full;
        QTest::newRow("a goal weight from Analytics")
            << "goal weight, Analytics"
            << "Goal weight saved, %1" << disk << QString() << QStringList() << "Not saved: " + full;
        QTest::newRow("a saved food logged")
            << "saved"
            << "Tomato soup logged" << store << "FoodEntity" << adds << "Not logged: " + full;
        QTest::newRow("a food deleted") << "delete"
                                        << "Oat porridge deleted" << store << "FoodEntity"
                                        << QStringList { QStringLiteral("DELETE") } << "Not deleted: " + full;
        // Kept without a word; refused, told as the others are.
        QTest::newRow("a saved food deleted")
            << "saved deleted" << QString() << store << "SavedFoodEntity"
            << QStringList { QStringLiteral("DELETE") } << "Not deleted: " + full;
        QTest::newRow("a gender from Personal Details")
            << "gender" << QString() << disk << QString() << QStringList() << "Not saved: " + full;
    }
    void aNoticeSaysWhatHappened()
    {
        QFETCH(QString, what);
        QFETCH(QString, said);
        QFETCH(int, refusal);
        QFETCH(QString, table);
        QFETCH(QStringList, events);
        QFETCH(QString, refused);
        if (what.endsWith(QLatin1String("kg")))
            m_context->preferences().setMeasurementType(MeasurementType::metric);
        const int home = depth();

        // Refused: the failure's words, never "saved", and nothing kept.
        open(what);
        if (QTest::currentTestFailed())
            return;
        const bool byStore = refusal == int(Refusal::store);
        const QString before = kept(byStore);
        QQuickItem *confirm = confirming(what);
        QVERIFY(confirm);
        m_heard.clear();
        // Everything a reader is told as it comes on show, notices and alerts alike.
        QStringList told;
        const QList<QMetaObject::Connection> telling = watchTold(told);
        // However the row ends, nothing is noted in `told` once it has gone (the window's
        // items still change as it closes).
        const auto untell = qScopeGuard([&telling] {
            for (const QMetaObject::Connection &connection : telling)
                QObject::disconnect(connection);
        });
        if (refusal == int(Refusal::store)) {
            refuseStore(table, events);
            confirmBy(what, confirm);
        } else {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            confirmBy(what, confirm);
        }
        QTRY_VERIFY2(!m_heard.isEmpty(), qPrintable(what));
        QCOMPARE(m_heard, QStringList { refused });
        QCOMPARE(kept(byStore), before);
        // Where the user is now, the reason is on show as well, for the eye and the reader.
        QTRY_VERIFY2(shownBesideTheNotice(refused.section(QStringLiteral(": "), 1)), qPrintable(refused));
        QVERIFY(waitForRest());
        for (const QMetaObject::Connection &connection : telling)
            disconnect(connection);
        // Told once: the notice, and no alert of the same words after it.
        QVERIFY2(told.filter(refused.section(QStringLiteral(": "), 1)).size() == 1,
            qPrintable(told.join(QStringLiteral(" | "))));

        // The same save with nothing in its way: said as saved, once. A page that closed
        // (a weigh-in, a goal weight) is opened again and the change made again; one that
        // stayed keeps what the user did.
        if (refusal == int(Refusal::store))
            allowStore();
        if (closes(what)) {
            QTRY_VERIFY(depth() <= home + 1);
            if (depth() > home)
                path()->removeLast(depth() - home);
            QTRY_COMPARE(depth(), home);
            open(what);
        }
        if (said.isEmpty()) {
            // Kept without a word: the banner is gone and nothing is told.
            confirm = confirming(what);
            QVERIFY(confirm);
            m_heard.clear();
            confirmBy(what, confirm);
            QTRY_VERIFY(!child("weightSaveError") || !child("weightSaveError")->isVisible());
            QVERIFY(waitForRest());
            QVERIFY2(m_heard.isEmpty(), qPrintable(m_heard.join(QStringLiteral(" | "))));
            QVERIFY(kept(byStore) != before);
            return;
        }
        if (said.contains(QLatin1String("%1"))) {
            const bool goal = what.startsWith(QLatin1String("goal weight"));
            const bool kg = what.endsWith(QLatin1String("kg"));
            QQuickItem *value = onTop(goal ? "goalValue" : kg ? "kgWheel" : "lbWheel");
            QVERIFY(value);
            said = said.arg(goal ? value->property("text").toString()
                                 : QString::number(value->property("value").toInt())
                        + (kg ? QStringLiteral(" kg") : QStringLiteral(" lbs")));
        }
        confirm = confirming(what);
        QVERIFY(confirm);
        m_heard.clear();
        confirmBy(what, confirm);
        QTRY_VERIFY2(!m_heard.isEmpty(), qPrintable(what));
        QCOMPARE(m_heard, QStringList { said });
        if (what != QLatin1String("edit"))
            QVERIFY(kept(byStore) != before);
    }
};

QTEST_MAIN(TestSaveNotices)
#include "tst_savenotices.moc"
