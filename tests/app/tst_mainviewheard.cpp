#include "DrainEvents.h"
#include "FakeBackend.h"
#include "FocusEvents.h"
#include "MainWindowFixture.h"
#include "ReaderWords.h"
#include "app/AccessibilityCheck.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomePreviewData.h"
#include "model/SavedFood.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/FoodActionsCoreData.h"
#include "store/SDRepository.h"
#include "store/SavedFoodActions.h"
#include "store/WeightLogActions.h"

#include <QAccessible>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

// What a screen reader hears in the main window beyond names and stops: every text drawn
// is read (the saved list's hint, the goal's progress heading, the rating stars), the
// summary pager keeps the focus on its cards whichever way it is turned, a save is said
// without taking the focus, the plan's figure editor is a dialog over a plan no longer
// read, a choice group answers the arrow keys and says where each choice stands, every
// control offers each action once, the food page reads its header first, and the
// onboarding's progress bar gives its figure.
class TestMainViewHeard : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    FakeBackend m_backend;

private:
    // A meal described on its page, as a user types it, and sent with "Add".
    void describeMeal(const QString &text)
    {
        m_context->camera().setShowLogWithText(true);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = child("descriptionEditor")) && editor->isVisible());
        editor->forceActiveFocus();
        typeText(text);
        QQuickItem *add = nullptr;
        QTRY_VERIFY((add = child("addFoodButton")) && add->isEnabled());
        clickSettled(add);
        QTRY_VERIFY(!m_context->camera().showLogWithText());
    }
    // The first node on show of that role whose name starts with `name`; null when none.
    QAccessibleInterface *node(QAccessible::Role role, const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            if (iface->role() == role && AccessibilityCheck::readerName(iface).startsWith(name))
                return iface;
        }
        return nullptr;
    }
    // The first node on show read as `name` (or as `name` followed by a comma and more).
    QAccessibleInterface *named(const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            const QString spoken = AccessibilityCheck::readerName(iface);
            if (spoken == name || spoken.startsWith(name + QLatin1Char(',')))
                return iface;
        }
        return nullptr;
    }
    static QQuickItem *itemOf(QAccessibleInterface *iface)
    {
        return iface ? qobject_cast<QQuickItem *>(iface->object()) : nullptr;
    }
    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    void storeWeight(qint64 kilograms, int daysAgo)
    {
        WeightLog log { QUuid::createUuid(), Clock::current().now().addDays(-daysAgo), kilograms,
            MeasurementType::metric };
        QVERIFY(!WeightLogActions::insert(m_context->store(), log));
        m_context->weightLogs()->performFetch();
    }
    // The home page with the day's steps in, both summary pages built.
    void homeWithSteps()
    {
        HomePreviewData::fillHealth(
            m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
        m_context->dailyLogs()->refreshHealthData();
        QTRY_COMPARE(m_context->dailyLogs()->selectedDaySteps(), qint64(9100));
        QQuickItem *steps = nullptr;
        QTRY_VERIFY((steps = child("stepsCard")) && steps->activeFocusOnTab());
    }
    // The home page's summary pager.
    QQuickItem *summaryPager() const
    {
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (item->inherits("QQuickSwipeView"))
                return item;
            items.append(item->childItems());
        }
        return nullptr;
    }
    // A card of the summary: "calories", "protein", "carbs" or "fats" by what it reads as,
    // any other by its object name.
    QQuickItem *card(const QString &which) const
    {
        static const QHash<QString, QString> read { { QStringLiteral("calories"),
                                                        QStringLiteral("Calories") },
            { QStringLiteral("protein"), QStringLiteral("Protein") },
            { QStringLiteral("carbs"), QStringLiteral("Carbs") },
            { QStringLiteral("fats"), QStringLiteral("Fat") } };
        if (!read.contains(which))
            return child(qPrintable(which));
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            const QString name = AccessibilityCheck::readerName(iface);
            if (iface->role() == QAccessible::Button && name.endsWith(QLatin1String("Adjust goals"))
                && name.contains(read.value(which), Qt::CaseInsensitive))
                return itemOf(iface);
        }
        return nullptr;
    }
    // The exercise intensity page of a new run, opened from "+" as a user opens it.
    void openRunPage()
    {
        clickAt(child("logButton"));
        QQuickItem *item = nullptr;
        QTRY_VERIFY((item = itemOf(named(QStringLiteral("Log exercise")))) && reachable(item));
        clickAt(item);
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY((item = itemOf(named(QStringLiteral("Run")))) && reachable(item));
        clickAt(item);
        QTRY_COMPARE(depth(), 3);
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }
    void init()
    {
        qputenv("BRIVO_BACKEND_BASE_URL", m_backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        openMainWindow(true);
    }
    void cleanup()
    {
        closeMainWindow();
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }

    // Texts that were drawn but never read, each now read by a node of its own, and
    // nothing else of their page left unread.
    void everyTextIsRead_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("said");
        QTest::newRow("the empty saved list's hint")
            << "saved" << int(QAccessible::StaticText)
            << "To save a food, press the bookmark button while editing a food log.";
        QTest::newRow("the goal's progress heading")
            << "analytics" << int(QAccessible::Heading) << "Goal Progress";
        QTest::newRow("the rating box's stars")
            << "trusted" << int(QAccessible::Graphic) << "Rated 4.5 out of 5 stars";
        QTest::newRow("a review's stars") << "trusted" << int(QAccessible::Graphic) << "5 out of 5 stars";
    }
    void everyTextIsRead()
    {
        QFETCH(QString, screen);
        QFETCH(int, role);
        QFETCH(QString, said);
        QQuickItem *page = nullptr;
        if (screen == QLatin1String("saved")) {
            path()->append(SavedFoodListViewLink {});
            QTRY_COMPARE(depth(), 2);
            QTRY_VERIFY(itemNamed(topPage(), QStringLiteral("emptyState"))->isVisible());
            page = topPage();
        } else if (screen == QLatin1String("analytics")) {
            storeWeight(80, 3);
            viewModel()->setTab(1);
            QTRY_VERIFY((page = child("goalProgressBlock")) && page->isVisible());
        } else {
            QVERIFY(onboardingAt(screen));
            QTRY_VERIFY((page = itemOf(node(QAccessible::Heading, QStringLiteral("Give us rating")))));
            page = page->parentItem();
        }
        QTRY_VERIFY2(node(QAccessible::Role(role), said), qPrintable(said));
        QCOMPARE(AccessibilityCheck::readerName(node(QAccessible::Role(role), said)), said);
        const QStringList unread = ReaderWords::unreadTexts(m_window, page);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
    }

    // The summary pager turned by keyboard, by Left and Right on a card: the focus goes from
    // card to card (a reader hears the card, never the pager's list between), the pager
    // shows the card's page, and the next Tab goes on from there.
    void thePagerKeepsTheFocusOnItsCards_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("thenTab"); // where the next Tab lands
        QTest::newRow("Right on the calories card")
            << "calories" << int(Qt::Key_Right) << "stepsCard" << 1 << "burnedSwitch";
        QTest::newRow("Right on a macro card")
            << "carbs" << int(Qt::Key_Right) << "stepsCard" << 1 << "burnedSwitch";
        QTest::newRow("Left on the steps card")
            << "stepsCard" << int(Qt::Key_Left) << "calories" << 0 << "protein";
        QTest::newRow("Right on the steps card, the last page")
            << "stepsCard" << int(Qt::Key_Right) << "stepsCard" << 1 << "burnedSwitch";
        QTest::newRow("Left on the calories card, the first page")
            << "calories" << int(Qt::Key_Left) << "calories" << 0 << "protein";
    }
    void thePagerKeepsTheFocusOnItsCards()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(int, page);
        QFETCH(QString, thenTab);
        homeWithSteps();
        if (QTest::currentTestFailed())
            return;
        QQuickItem *pager = summaryPager();
        QVERIFY(pager);
        QQuickItem *start = card(from);
        QQuickItem *target = card(to);
        QVERIFY(start && target);
        start->forceActiveFocus(Qt::TabFocusReason);
        QTRY_COMPARE(pager->property("currentIndex").toInt(), from == QLatin1String("stepsCard") ? 1 : 0);
        FocusEvents::Recorder recorder(m_window);
        QTest::keyClick(m_window, Qt::Key(key));
        QTRY_COMPARE(focused(), target);
        QTRY_COMPARE(pager->property("currentIndex").toInt(), page);
        // Past the last page or before the first, the key moves nothing.
        QCOMPARE(recorder.heard().isEmpty(), start == target);
        for (const FocusEvents::Heard &event : recorder.heard())
            QVERIFY2(event.item == target, qPrintable(recorder.all()));
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_COMPARE(focused(), card(thenTab));
    }

    // Tab and Shift+Tab walk what is drawn: from the first or last card of the page on show
    // they leave the pager, to the stop drawn above or below it, and the pager stays on its
    // page; the cards of the page beside (drawn above the last card once turned to) are
    // never reached. Back again, the same card has it.
    void tabLeavesThePagerOnItsPage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("Tab from the last macro card") << "fats" << int(Qt::Key_Tab) << 0;
        QTest::newRow("Shift+Tab from the calories card") << "calories" << int(Qt::Key_Backtab) << 0;
        QTest::newRow("Tab from the health card") << "healthCard" << int(Qt::Key_Tab) << 1;
        QTest::newRow("Shift+Tab from the steps card") << "stepsCard" << int(Qt::Key_Backtab) << 1;
    }
    void tabLeavesThePagerOnItsPage()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, page);
        homeWithSteps();
        if (QTest::currentTestFailed())
            return;
        QQuickItem *pager = summaryPager();
        QVERIFY(pager);
        QQuickItem *start = card(from);
        QVERIFY(start);
        if (page == 1) {
            // As a user gets there: Right on a card of the first page.
            card(QStringLiteral("calories"))->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Right);
            QTRY_COMPARE(pager->property("currentIndex").toInt(), 1);
        }
        start->forceActiveFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), start);
        QVERIFY(waitForRest());
        FocusEvents::Recorder recorder(m_window);
        QTest::keyClick(m_window, Qt::Key(key));
        QQuickItem *landed = nullptr;
        QTRY_VERIFY((landed = focused()) && landed != start);
        QVERIFY(waitForRest());
        QCOMPARE(pager->property("currentIndex").toInt(), page);
        // One focus event, on a named control out of the pager, drawn beyond it.
        QCOMPARE(recorder.heard().size(), 1);
        const FocusEvents::Heard heard = recorder.heard().constFirst();
        const QString said = heard.name + QLatin1Char(' ') + landed->objectName();
        QVERIFY2(heard.item == landed && !heard.name.isEmpty(), qPrintable(said));
        for (QQuickItem *up = landed; up; up = up->parentItem())
            QVERIFY2(up != pager, qPrintable(said));
        // Where both are drawn once the view has brought the stop in.
        const QRectF band = pager->mapRectToScene(QRectF(0, 0, pager->width(), pager->height()));
        const QRectF at = landed->mapRectToScene(QRectF(0, 0, landed->width(), landed->height()));
        if (key == Qt::Key_Tab)
            QVERIFY2(at.top() >= band.bottom() - 1, qPrintable(said));
        else
            QVERIFY2(at.bottom() <= band.top() + 1, qPrintable(said));
        QTest::keyClick(m_window, Qt::Key(key == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab));
        QTRY_COMPARE(focused(), start);
        QCOMPARE(pager->property("currentIndex").toInt(), page);
    }

    // The summary's page dots turn it every way a control is worked, to one end: a click on a
    // dot, Tab from the last card of the page on show to the dots' one stop (named for the
    // page beside) then Return or Space, and a reader's Press on a dot each show that dot's
    // page, at rest, with the keyboard on its first card, heard once and reachable by Tab;
    // the stop is then named for the other page, the way back. A dot of the page on show
    // turns nothing and leaves the keyboard where it was. Home's header keeps its one stop.
    void theDotsTurnThePagerEveryWayAlike_data()
    {
        QTest::addColumn<int>("from"); // the page on show first
        QTest::addColumn<QString>("way"); // "click", "Return", "Space" or "Press"
        QTest::addColumn<int>("dot"); // the page of the dot acted on
        QTest::newRow("a click on the steps dot") << 0 << "click" << 1;
        QTest::newRow("a click on the calories dot") << 1 << "click" << 0;
        QTest::newRow("a click on the dot of the page on show") << 0 << "click" << 0;
        QTest::newRow("Tab to the stop, Return") << 0 << "Return" << 1;
        QTest::newRow("Tab to the stop, Space") << 0 << "Space" << 1;
        QTest::newRow("back: Tab past the steps page to the stop, Return") << 1 << "Return" << 0;
        QTest::newRow("back: Tab past the steps page to the stop, Space") << 1 << "Space" << 0;
        QTest::newRow("a reader's Press on the steps dot") << 0 << "Press" << 1;
        QTest::newRow("a reader's Press on the calories dot") << 1 << "Press" << 0;
        QTest::newRow("a reader's Press on the dot of the page on show") << 1 << "Press" << 1;
    }
    void theDotsTurnThePagerEveryWayAlike()
    {
        QFETCH(int, from);
        QFETCH(QString, way);
        QFETCH(int, dot);
        const QStringList dots { QStringLiteral("Calories and nutrients, page 1 of 2"),
            QStringLiteral("Steps and exercise, page 2 of 2") };
        const QStringList firstCards { QStringLiteral("calories"), QStringLiteral("stepsCard") };
        const QStringList lastCards { QStringLiteral("fats"), QStringLiteral("healthCard") };
        homeWithSteps();
        if (QTest::currentTestFailed())
            return;
        QQuickItem *pager = summaryPager();
        QVERIFY(pager);
        if (from == 1) {
            card(QStringLiteral("calories"))->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Right);
            QTRY_COMPARE(pager->property("currentIndex").toInt(), 1);
        }
        QQuickItem *last = card(lastCards.at(from));
        QVERIFY(last);
        last->forceActiveFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), last);
        QVERIFY(waitForRest());
        QAccessibleInterface *tab = named(dots.at(dot));
        QVERIFY2(tab, qPrintable(dots.at(dot)));
        // A page tab, checked while its page shows.
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->state().checked, dot == from);
        QQuickItem *target = itemOf(tab);

        FocusEvents::Recorder recorder(m_window);
        if (way == QLatin1String("click")) {
            QVERIFY(clickAt(target));
        } else if (way == QLatin1String("Press")) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
            QVERIFY(iface && iface->actionInterface());
            QVERIFY(
                iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // The page's last card, then the dots' stop, named for the page beside.
            QTest::keyClick(m_window, Qt::Key_Tab);
            QTRY_COMPARE(focused(), target);
            QVERIFY(waitForRest());
            // Beside its ring the stop shows the page's name, inside the window.
            const QString page = dots.at(dot).section(QLatin1Char(','), 0, 0);
            QQuickItem *label = nullptr;
            QList<QQuickItem *> under = target->childItems();
            while (!under.isEmpty()) {
                QQuickItem *each = under.takeFirst();
                if (each->inherits("QQuickText") && each->isVisible()
                    && each->property("text").toString() == page)
                    label = each;
                under += each->childItems();
            }
            QVERIFY2(label, qPrintable(page));
            QVERIFY(QRectF(QPointF(0, 0), m_window->size()).contains(sceneRect(label)));
            recorder.clear();
            QTest::keyClick(m_window, way == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Space);
        }

        QQuickItem *first = card(firstCards.at(dot));
        QVERIFY(first);
        if (dot == from) {
            QVERIFY(deliverPosted());
            QVERIFY(waitForRest());
            QCOMPARE(focused(), last);
            QVERIFY2(recorder.heard().isEmpty(), qPrintable(recorder.all()));
        } else {
            QTRY_COMPARE(focused(), first);
            QVERIFY(waitForRest());
            QCOMPARE(recorder.heard().size(), 1);
            QVERIFY2(recorder.heard().constFirst().item == first && recorder.heard().constFirst().named(),
                qPrintable(recorder.all()));
        }
        // The dot's page, at rest, its first card drawn inside the pager and a stop.
        QCOMPARE(pager->property("currentIndex").toInt(), dot);
        QVERIFY(first->isVisible() && first->activeFocusOnTab());
        QVERIFY2(sceneRect(pager).contains(sceneRect(first)), qPrintable(AccessibilityCheck::where(first)));
        // One dot is a stop, named for the page beside, the way on (or back).
        QList<QQuickItem *> stops;
        for (QQuickItem *each : child("summaryDots")->childItems()) {
            if (each->isVisible() && each->activeFocusOnTab())
                stops << each;
        }
        QCOMPARE(stops.size(), 1);
        QCOMPARE(accessibleName(stops.constFirst()), dots.at(1 - dot));
        for (qsizetype k = 0; k < dots.size(); ++k) {
            QAccessibleInterface *each = named(dots.at(k));
            QVERIFY2(each && each->state().checked == (k == dot), qPrintable(dots.at(k)));
        }
        // Home's header (the banner and the streak chip) holds one stop still.
        QList<QQuickItem *> header { child("streakChip")->parentItem() };
        int headerStops = 0;
        while (!header.isEmpty()) {
            QQuickItem *item = header.takeFirst();
            if (!item->isVisible())
                continue;
            headerStops += item->activeFocusOnTab() ? 1 : 0;
            header += item->childItems();
        }
        QCOMPARE(headerStops, 1);
    }

    // A meal, a run, new goals saved and a saved food logged are said as they are done, and
    // what arrives later (an analysis's end, logged or failed, the second one too) or closes
    // its page (a weigh-in, a goal weight, a deleted food) likewise: once, as a notice that
    // leaves the focus where the page put it.
    void aSaveIsSaidPolitely_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("said");
        QTest::newRow("a new meal") << "meal"
                                    << "Meal saved";
        QTest::newRow("a meal changed") << "edit"
                                        << "Changes saved";
        QTest::newRow("a run") << "run"
                               << "Exercise saved";
        QTest::newRow("new goals") << "goals"
                                   << "Goals saved";
        QTest::newRow("a saved food logged") << "saved"
                                             << "Oat porridge logged";
        QTest::newRow("a weigh-in") << "weigh-in"
                                    << "Weight saved, %1";
        QTest::newRow("a goal weight") << "goal weight"
                                       << "Goal weight saved, %1";
        QTest::newRow("a deleted food") << "delete"
                                        << "Oat porridge deleted";
        QTest::newRow("a described meal's result") << "described"
                                                   << "Two eggs logged, 150 calories";
        QTest::newRow("a failed analysis") << "failed"
                                           << "%1";
        QTest::newRow("a second analysis") << "described twice"
                                           << "Two eggs logged, 150 calories";
        // A result that comes while a popup is up is told under it: the streak's award that
        // the day's first meal opens, the log-food chooser opened meanwhile.
        QTest::newRow("the day's first meal") << "described first"
                                              << "Two eggs logged, 150 calories";
        QTest::newRow("under the log-food chooser") << "described, chooser open"
                                                    << "Two eggs logged, 150 calories";
    }
    void aSaveIsSaidPolitely()
    {
        QFETCH(QString, what);
        QFETCH(QString, said);
        QVERIFY(!node(QAccessible::Notification, QString()));
        if (what == QLatin1String("meal") || what == QLatin1String("edit")) {
            if (what == QLatin1String("edit")) {
                const Food food = mealNow(QStringLiteral("Oat porridge"), 320);
                FoodActionsCoreData::addFood(m_context->store(), food);
                path()->append(SetLogPageLink { .food = food });
            } else {
                path()->append(NilFood {});
            }
            QTRY_COMPARE(depth(), 2);
            clickSettled(itemNamed(topPage(), QStringLiteral("saveButton")));
        } else if (what == QLatin1String("run")) {
            openRunPage();
            QQuickItem *add = nullptr;
            QTRY_VERIFY((add = itemOf(named(QStringLiteral("Add")))) && add->isEnabled());
            clickSettled(add);
        } else if (what == QLatin1String("goals")) {
            path()->append(AdjustGoalsPageLink {});
            QTRY_COMPARE(depth(), 2);
            QQuickItem *box = nullptr;
            QTRY_VERIFY((box = itemNamed(topPage(), QStringLiteral("goalBox0"))));
            clickSettled(box);
            typeText(QStringLiteral("5"));
            QQuickItem *done = nullptr;
            QTRY_VERIFY((done = itemNamed(topPage(), QStringLiteral("doneButton"))) && done->isVisible()
                && done->opacity() == 1.0);
            clickSettled(done);
        } else if (what == QLatin1String("weigh-in")) {
            storeWeight(80, 3);
            viewModel()->setTab(1);
            QQuickItem *update = nullptr;
            QTRY_VERIFY(
                (update = itemNamed(mainView(), QStringLiteral("updateWeightButton"))) && reachable(update));
            clickSettled(update);
            QTRY_COMPARE(depth(), 2);
            QQuickItem *save = nullptr;
            QTRY_VERIFY(
                (save = itemNamed(topPage(), QStringLiteral("saveChangesButton"))) && save->isVisible());
            clickSettled(save);
            QTRY_COMPARE(depth(), 1);
            const Preferences &p = m_context->preferences();
            said = said.arg(QString::number(p.weight())
                + (p.measurementType() == MeasurementType::metric ? QStringLiteral(" kg")
                                                                  : QStringLiteral(" lbs")));
        } else if (what == QLatin1String("goal weight")) {
            path()->append(PersonalDetailsPageLink {});
            QTRY_COMPARE(depth(), 2);
            clickSettled(itemNamed(topPage(), QStringLiteral("changeGoalButton")));
            QTRY_COMPARE(depth(), 3);
            QQuickItem *value = nullptr;
            QTRY_VERIFY((value = itemNamed(topPage(), QStringLiteral("goalValue"))));
            said = said.arg(value->property("text").toString());
            clickSettled(itemNamed(topPage(), QStringLiteral("doneButton")));
            QTRY_COMPARE(depth(), 2);
        } else if (what == QLatin1String("delete")) {
            const Food food = mealNow(QStringLiteral("Oat porridge"), 320);
            FoodActionsCoreData::addFood(m_context->store(), food);
            path()->append(SetLogPageLink { .food = food });
            QTRY_COMPARE(depth(), 2);
            QQuickItem *more = nullptr;
            QTRY_VERIFY((more = itemOf(named(QStringLiteral("More actions")))) && reachable(more));
            clickSettled(more);
            QQuickItem *remove = nullptr;
            QTRY_VERIFY((remove = child("deleteFoodItem")) && remove->isVisible());
            clickSettled(remove);
            QTRY_COMPARE(depth(), 1);
            QTRY_VERIFY(m_context->dailyLogs()->logs().isEmpty());
        } else if (what.startsWith(QLatin1String("described")) || what == QLatin1String("failed")) {
            if (what == QLatin1String("failed"))
                m_backend.setReply(
                    "/v2/describeMeal", FakeBackend::failure(QStringLiteral("noFoodDetectedText")));
            else
                m_backend.setReply("/v2/describeMeal",
                    FakeBackend::success({ { "name", "Two eggs" }, { "calories", 150 }, { "protein", 12 },
                        { "carbs", 1 }, { "fats", 10 }, { "servings", 1 } }));
            const bool first = what == QLatin1String("described first");
            const bool chooser = what == QLatin1String("described, chooser open");
            // Today is a streak day already, so the meal opens no streak award over the page.
            if (!first) {
                m_context->streakRepository().recordLoggedDay(Clock::current().now());
                QTRY_VERIFY(m_context->streak()->showPopup());
                m_context->streak()->dismissPopup();
            }
            // What a reader is told, in order, each as the notice comes on.
            QQuickItem *noticeItem = child("readerNotice");
            QVERIFY(noticeItem);
            QStringList heard;
            const QMetaObject::Connection watch = connect(noticeItem, &QQuickItem::visibleChanged, this, [&] {
                if (noticeItem->isVisible())
                    heard.append(accessibleName(noticeItem));
            });
            const auto unwatch = qScopeGuard([&] { disconnect(watch); });
            const int rounds = what == QLatin1String("described twice") ? 2 : 1;
            for (int round = 0; round < rounds; ++round) {
                describeMeal(QStringLiteral("two eggs"));
                // Its start is said once its card is queued; the focus is wherever the page
                // that closed left it.
                QTRY_VERIFY(node(QAccessible::Notification, QStringLiteral("Analysing food")));
                if (chooser) {
                    m_context->camera().setShowPopup(true);
                    QQuickItem *grid = nullptr;
                    QTRY_VERIFY((grid = child("popupGrid")) && grid->isVisible() && focused()
                        && grid->isAncestorOf(focused()));
                }
                QQuickItem *focusBefore = focused();
                // While analysed the card keeps its name; the figure is in its description.
                QStringList names;
                QStringList descriptions;
                QTRY_VERIFY_WITH_TIMEOUT(
                    [&] {
                        for (QQuickItem *card : itemsNamed(mainView(), QStringLiteral("pendingFoodCard"))) {
                            if (!card->property("loading").toBool())
                                continue;
                            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(card);
                            names.append(iface->text(QAccessible::Name));
                            descriptions.append(iface->text(QAccessible::Description));
                        }
                        return !node(QAccessible::Notification, QStringLiteral("Analysing food"));
                    }(),
                    10000);
                names.removeDuplicates();
                QVERIFY2(names.size() <= 1, qPrintable(names.join(QLatin1Char('|'))));
                for (const QString &name : std::as_const(names))
                    QCOMPARE(name, QStringLiteral("Analysing food"));
                // The figure moves in tens: a change on the bus every tenth, not every percent.
                static const QRegularExpression tens(QStringLiteral("^(0|[1-9]0|100)%"));
                for (const QString &description : std::as_const(descriptions))
                    QVERIFY2(tens.match(description).hasMatch(), qPrintable(description));
                if (what == QLatin1String("failed")) {
                    QQuickItem *card = nullptr;
                    QTRY_VERIFY((card = itemNamed(mainView(), QStringLiteral("pendingFoodCard")))
                        && !card->property("loading").toBool());
                    said = said.arg(card->property("errorTitle").toString() + QStringLiteral(". ")
                        + card->property("errorMessage").toString());
                }
                QTRY_VERIFY2(node(QAccessible::Notification, said), qPrintable(said));
                // The award takes the keyboard as it opens; nothing else moves it.
                if (first)
                    QTRY_VERIFY(m_context->streak()->showPopup());
                else
                    QCOMPARE(focused(), focusBefore);
            }
            // Each analysis is heard at its start and its end, once each, the second as the first.
            QStringList expected;
            for (int round = 0; round < rounds; ++round)
                expected << QStringLiteral("Analysing food") << said;
            QCOMPARE(heard, expected);
        } else {
            SavedFoodActions::addSavedFood(
                m_context->store(), SavedFood::fromFood(mealNow(QStringLiteral("Oat porridge"), 320), false));
            path()->append(SavedFoodListViewLink {});
            QTRY_COMPARE(depth(), 2);
            QQuickItem *plus = nullptr;
            QTRY_VERIFY((plus = itemNamed(topPage(), QStringLiteral("logButton"))) && plus->width() > 0);
            clickSettled(plus);
        }
        QAccessibleInterface *notice = nullptr;
        QTRY_VERIFY2((notice = node(QAccessible::Notification, said)), qPrintable(said));
        QCOMPARE(AccessibilityCheck::readerName(notice), said);
        // Heard once: no other notice says it too.
        int saying = 0;
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window))
            saying += iface->role() == QAccessible::Notification;
        QCOMPARE(saying, 1);
        // Said, not shouted: no alert, and the keyboard is not on the notice.
        QVERIFY(!node(QAccessible::AlertMessage, QString()));
        QVERIFY(focused() != itemOf(notice));
        QVERIFY(!itemOf(notice)->activeFocusOnTab());
    }

    // The plan's figure editor reads as a dialog under its title, the plan under it is not
    // read while it is up, and Esc gives the keyboard back to the card that opened it,
    // the plan read again.
    void thePlanEditorIsADialog_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("title");
        QTest::newRow("carbs") << "Edit Carbs"
                               << "Edit Carbs Goal";
        QTest::newRow("calories") << "Edit Calories"
                                  << "Edit Calories Goal";
    }
    void thePlanEditorIsADialog()
    {
        QFETCH(QString, card);
        QFETCH(QString, title);
        QVERIFY(onboardingAt(QStringLiteral("plan")));
        QQuickItem *opener = nullptr;
        QTRY_VERIFY((opener = itemOf(named(card))) && reachable(opener));
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QAccessibleInterface *dialog = nullptr;
        QTRY_VERIFY((dialog = node(QAccessible::Dialog, title)));
        QCOMPARE(AccessibilityCheck::readerName(dialog), title);
        QTRY_VERIFY(focused() && itemOf(dialog)->isAncestorOf(focused()));
        // Nothing of the plan is read while the editor covers it.
        QVERIFY(!named(card));
        QVERIFY(!node(QAccessible::Heading, QStringLiteral("Congratulations")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!node(QAccessible::Dialog, title));
        QTRY_COMPARE(focused(), opener);
        QVERIFY(named(card));
    }

    // In a group of choices the arrow keys move the keyboard to the next or previous
    // choice and choose it, the group's ends hold it, and each choice says where it stands.
    void aChoiceGroupTakesTheArrowKeys_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("choices"); // two neighbours, in order
        QTest::addColumn<int>("first"); // where the first stands in the group
        QTest::addColumn<int>("size");
        QTest::newRow("an onboarding answer") << "gender" << QStringList { "Male", "Female" } << 1 << 3;
        QTest::newRow("the weight range") << "analytics" << QStringList { "90 Days", "6 Months" } << 1 << 4;
        QTest::newRow("the intensity level") << "run" << QStringList { "Medium", "Low" } << 2 << 3;
    }
    void aChoiceGroupTakesTheArrowKeys()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, choices);
        QFETCH(int, first);
        QFETCH(int, size);
        if (screen == QLatin1String("gender")) {
            QVERIFY(onboardingAt(screen));
        } else if (screen == QLatin1String("analytics")) {
            storeWeight(80, 3);
            viewModel()->setTab(1);
        } else {
            openRunPage();
        }
        QList<QQuickItem *> items;
        for (const QString &choice : std::as_const(choices)) {
            QQuickItem *item = nullptr;
            QTRY_VERIFY2((item = itemOf(named(choice))), qPrintable(choice));
            items.append(item);
        }
        // Where each stands, after what else it says.
        for (int i = 0; i < choices.size(); ++i) {
            const QString description
                = QAccessible::queryAccessibleInterface(items.at(i))->text(QAccessible::Description);
            QVERIFY2(description.endsWith(QStringLiteral("%1 of %2").arg(first + i).arg(size)),
                qPrintable(description));
        }
        items.constFirst()->forceActiveFocus(Qt::TabFocusReason);
        const auto chosen = [&](int index) {
            return focused() == items.at(index) && items.at(index)->property("selected").toBool()
                && QAccessible::queryAccessibleInterface(items.at(index))->state().checked;
        };
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_VERIFY(chosen(1));
        QTest::keyClick(m_window, Qt::Key_Up);
        QTRY_VERIFY(chosen(0));
        QTest::keyClick(m_window, Qt::Key_Right);
        QTRY_VERIFY(chosen(1));
        QTest::keyClick(m_window, Qt::Key_Left);
        QTRY_VERIFY(chosen(0));
        if (first == 1) {
            // The group's first choice holds the keyboard against Up.
            QTest::keyClick(m_window, Qt::Key_Up);
            QTRY_VERIFY(chosen(0));
        }
    }

    // Each control on the tabs, a pushed page and the onboarding offers each of its
    // actions once: a button Press once, a wheel or slider Increase and Decrease once.
    void everyActionIsOfferedOnce_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("home") << "home";
        QTest::newRow("Analytics") << "analytics";
        QTest::newRow("the weight page's wheels") << "weight";
        QTest::newRow("the run page") << "run";
        QTest::newRow("an onboarding question") << "gender";
    }
    void everyActionIsOfferedOnce()
    {
        QFETCH(QString, screen);
        if (screen == QLatin1String("analytics") || screen == QLatin1String("weight")) {
            storeWeight(80, 3);
            viewModel()->setTab(1);
            if (screen == QLatin1String("weight")) {
                QQuickItem *update = nullptr;
                QTRY_VERIFY(
                    (update = itemOf(named(QStringLiteral("Update your weight")))) && reachable(update));
                clickAt(update);
                QTRY_VERIFY(named(QStringLiteral("Weight in pounds")));
            }
        } else if (screen == QLatin1String("run")) {
            openRunPage();
        } else if (screen == QLatin1String("gender")) {
            QVERIFY(onboardingAt(screen));
        }
        QStringList twice;
        int controls = 0;
        QTRY_VERIFY([&] {
            twice.clear();
            controls = 0;
            for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
                QAccessibleActionInterface *actions = iface->actionInterface();
                if (!actions || !AccessibilityCheck::actedOn(iface->role()))
                    continue;
                ++controls;
                const QStringList names = actions->actionNames();
                QStringList once = names;
                once.removeDuplicates();
                if (once.size() != names.size())
                    twice.append(AccessibilityCheck::describe(iface) + QStringLiteral(": ")
                        + names.join(QLatin1Char(',')));
            }
            return controls > 0 && twice.isEmpty();
        }());
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    }

    // The food page reads its header (Back, "More actions") before the card below it,
    // Share included; Tab meets them in that order too.
    void theFoodPageReadsItsHeaderFirst()
    {
        Food food = mealNow(QStringLiteral("Oat porridge"), 320);
        FoodActionsCoreData::addFood(m_context->store(), food);
        path()->append(SetLogPageLink { .food = food });
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(named(QStringLiteral("Share")));
        QStringList order;
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            const QString name = AccessibilityCheck::readerName(iface);
            if (name == QLatin1String("Back") || name == QLatin1String("More actions")
                || name == QLatin1String("Share"))
                order.append(name);
        }
        QCOMPARE(order, (QStringList { "Back", "More actions", "Share" }));
        QQuickItem *back = itemOf(named(QStringLiteral("Back")));
        back->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_COMPARE(focused(), itemOf(named(QStringLiteral("More actions"))));
    }

    // A questionnaire's progress bar gives its figure as a value, and follows the steps:
    // the onboarding's, and the one of "Auto Generate Goals" over the goals page.
    void theProgressBarGivesItsFigure_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("the onboarding") << "onboarding";
        QTest::newRow("Auto Generate Goals") << "goals";
    }
    void theProgressBarGivesItsFigure()
    {
        QFETCH(QString, where);
        QObject *vm = nullptr;
        std::function<void()> next;
        if (where == QLatin1String("onboarding")) {
            OnboardingViewModel *onboarding = onboardingAt(QStringLiteral("gender"));
            QVERIFY(onboarding);
            vm = onboarding;
            next = [onboarding] { onboarding->nextPage(); };
        } else {
            path()->append(AdjustGoalsPageLink {});
            QTRY_COMPARE(depth(), 2);
            QQuickItem *open = nullptr;
            QTRY_VERIFY(
                (open = itemNamed(topPage(), QStringLiteral("autoGenerateButton"))) && open->isVisible());
            clickSettled(open);
            QQuickItem *questionnaire = nullptr;
            QTRY_VERIFY((questionnaire = child("questionnaire")) && questionnaire->isVisible());
            vm = questionnaire->property("viewModel").value<QObject *>();
            QVERIFY(vm);
            next = [this] { clickSettled(child("questionnaireNext")); };
        }
        QAccessibleInterface *bar = nullptr;
        QTRY_VERIFY((bar = node(QAccessible::ProgressBar, QStringLiteral("Progress"))));
        QAccessibleValueInterface *value = bar->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 100);
        const int before = value->currentValue().toInt();
        QCOMPARE(before, qRound(qBound(0.0, vm->property("progress").toDouble(), 1.0) * 100));
        QVERIFY(before > 0 && before < 100);
        next();
        QTRY_VERIFY(value->currentValue().toInt() > before);
    }
};

QTEST_MAIN(TestMainViewHeard)
#include "tst_mainviewheard.moc"
