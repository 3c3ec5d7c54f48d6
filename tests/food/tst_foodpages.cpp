/*
 * Runs the food pages as real QML on a store that executes real SQL, and checks what reaches the
 * view models, the navigation path and the database. A fresh store, engine and StackView harness
 * are built for each test, which then pushes a page on that stack or shows it in a window of its
 * own when it needs mouse clicks. The stack and the PathModel are not connected here: a page's
 * links and closings change only the path, which the tests read back by index and count. Engine
 * warnings gather in one list, and several tests end by requiring it to be empty.
 */
#include "Deadline.h"
#include "FoodPageFixture.h"
#include "StoreFixtures.h"
#include "platform/Shared.h"
#include "store/Persistence.h"

#include "activity/ActivityRoutes.h"
#include "food/FoodRoutes.h"
#include "food/SetLogViewModel.h"
#include "model/SavedFood.h"
#include "services/AppEnvironment.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/SavedFoodActions.h"
#include "ui/PathModel.h"
#include "ui/RouteTable.h"
#include "ui/SelectedDayModel.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The food pages as the navigation stack shows them: the detail page's clean-up runs when
// it is popped, not when a page covers it; the rename page writes a clean name back
// through its route; the route table gives each page what it requires.
class TestFoodPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedStore> m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_harness;
    // Filled by the lambda that init connects to the engine. A binding error does not stop a page
    // from being created, so a test that wants such errors noticed has to check this list at its
    // end.
    QList<QQmlError> m_warnings;
    // One object for the whole run, unlike the store and the engine, so init has to clear it;
    // otherwise impacts from one test or data row would be counted in the next.
    Haptics m_haptics;
    AppEnvironment m_environment;

    // Goes through the harness's QML function, where StackView.push hands the properties over as
    // initial ones and so satisfies the page's required properties. file is only the name inside
    // the food module. The stack owns the page and destroys it after a pop, so callers do not
    // delete it.
    QObject *stackPush(const QString &file, const QVariantMap &properties)
    {
        QVariant page;
        QMetaObject::invokeMethod(m_harness.get(), "pushPage", Q_RETURN_ARG(QVariant, page),
            Q_ARG(QVariant, QStringLiteral("qrc:/qt/qml/Brivo/Food/") + file), Q_ARG(QVariant, properties));
        return page.value<QObject *>();
    }
    // For the harness functions without arguments, pushCover and popOne. They are looked up by
    // name at run time, so a misspelt one compiles and leaves the stack as it was.
    void call(const char *method) { QMetaObject::invokeMethod(m_harness.get(), method); }
    int savedFoodCount() { return m_store->rows(QStringLiteral("SavedFoodEntity")); }
    // An item by name among the visual children (delegates included).
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        // Depth first, beginning with the item itself, and the first match wins: where several
        // list rows hold a button of the same name, the one met first is returned. item must not
        // be null.
        if (item->objectName() == name)
            return item;
        // Walks childItems instead of using findChild, because a view gives its delegates a visual
        // parent and they need not be QObject children of the page.
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    // A page created from its file with the given properties, shown in a window of its own
    // so that it takes real mouse clicks.
    QQuickItem *showPage(QQuickWindow &window, const QString &file, const QVariantMap &properties)
    {
        // Required properties must have their values at creation; set afterwards they would come
        // too late and no page would be made.
        QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Food/") + file));
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!item) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        window.resize(390, 844);
        // This sets the visual parent only. The window does not own the page, which is why the
        // tests delete it themselves while the window and the path it points to are still in
        // scope.
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(390, 844));
        window.show();
        // Clicks are aimed by item geometry, so the window has to be on screen before any are
        // sent. Running out of time gives null, just like a page that could not be created.
        if (!QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)))
            return nullptr;
        return item;
    }
    static void clickItem(QQuickWindow &window, QQuickItem *item)
    {
        // A QVERIFY in a helper returns from the helper only: a missing item records a failure,
        // but the calling test carries on with its next line.
        QVERIFY(item);
        // Scene coordinates are the window's own, which is what mouseClick expects. The 20 is a
        // delay in milliseconds before the mouse events.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint(), 20);
    }
    // Makes the store fail on demand. The argument completes the SQL: "UPDATE ON FoodEntity" gives
    // CREATE TRIGGER refuse BEFORE UPDATE ON FoodEntity, and ABORT then undoes each statement that
    // fires it. The trigger's name is fixed, so a second call before the first trigger is dropped
    // would fail; tests drop it by that name to let writes through again.
    void refuse(const QString &when)
    {
        QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN "
                                             "SELECT RAISE(ABORT, 'database or disk is full'); END")
                                  .arg(when)));
    }

    // What the route table hands the food detail page for a logged food, on this test's store.
    QVariantMap setLogProperties(const Food &food, PathModel *path)
    {
        // Entries with nothing to give are still listed, as typed nulls, because a required
        // property that is left out stops the page from being created. The store and the
        // environment go in as plain pointers and must outlive the page.
        return { { "originalFood", QVariant::fromValue(food) },
            { "initialData", QVariant::fromValue(nullptr) }, { "numPagesToPop", 1 },
            { "pathModel", QVariant::fromValue<QObject *>(path) },
            { "selectedDay", QVariant::fromValue<QObject *>(nullptr) },
            { "preferences", QVariant::fromValue<QObject *>(nullptr) },
            { "pendingLogs", QVariant::fromValue<QObject *>(nullptr) },
            { "store", QVariant::fromValue<QObject *>(&m_store->controller()) },
            { "environment", QVariant::fromValue<QObject *>(&m_environment) } };
    }

private slots:
    void init()
    {
        m_haptics.clear();
        m_environment.haptics = &m_haptics;
        m_store = std::make_unique<ScopedStore>();
        m_engine = std::make_unique<QQmlEngine>();
        // Lets QML text such as the window in detailPageByKeyboard import Brivo.Food from the
        // resources.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_warnings.clear();
        // Connected before any page is made, so that warnings raised during creation are caught
        // too.
        connect(m_engine.get(), &QQmlEngine::warnings, this,
            [this](const QList<QQmlError> &w) { m_warnings += w; });
        QQmlComponent component(m_engine.get());
        // StackView.Immediate skips the transitions, so a push or pop has taken effect when the
        // call returns and tests can compare straight away. The empty initial item keeps the stack
        // from running out: a pushed page always has something below it and can really be popped.
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            Item {
                width: 390; height: 844
                StackView { id: stack; anchors.fill: parent; initialItem: Item {} }
                Component { id: cover; Item {} }
                function pushPage(url, props) { return stack.push(url, props, StackView.Immediate) }
                function pushCover() { stack.push(cover, {}, StackView.Immediate) }
                function popOne() { stack.pop(StackView.Immediate) }
            })",
            QUrl());
        m_harness.reset(component.create());
        QVERIFY2(m_harness, qPrintable(component.errorString()));
    }
    void cleanup()
    {
        // Dropping the harness destroys the pages left on the stack while the engine that runs
        // their QML and the store they point to still exist. Keep this order.
        m_harness.reset();
        m_engine.reset();
        m_store.reset();
    }

    // A saved food being edited with its bookmark turned off survives every page pushed
    // above the detail page (rename, nutrient, health, fix) and goes when the page is popped.
    void savedFoodSurvivesCoveringPages()
    {
        SavedFood saved;
        saved.id = QUuid::createUuid();
        saved.originalId = QUuid::createUuid();
        saved.name = QStringLiteral("Granola");
        saved.bookmarkedDate = fixtureNow();
        SavedFoodActions::addSavedFood(m_store->controller(), saved);
        Food food = Food::fromSavedFood(saved, true);
        food.isForEdtingSavedFood = true;

        QObject *page = stackPush(QStringLiteral("SetLogPage.qml"), setLogProperties(food, nullptr));
        QVERIFY(page);
        auto *vm = page->property("viewModel").value<SetLogViewModel *>();
        QVERIFY(vm);
        QVERIFY(vm->isLoaded());
        QCOMPARE(vm->name(), QStringLiteral("Granola"));
        // Turns the bookmark off. The row is still counted below, because its removal waits until
        // the page itself goes.
        vm->toggleBookmark();

        // Covers the page, uncovers it and covers it again, so that both hiding and showing are
        // tried. A clean-up tied to visibility would already have deleted the row at the first
        // cover.
        call("pushCover");
        call("popOne");
        call("pushCover");
        QCOMPARE(savedFoodCount(), 1);
        QCOMPARE(vm->name(), QStringLiteral("Granola")); // state kept while covered
        // The first pop removes the second cover, the next one the detail page. The count is
        // compared without waiting, so the clean-up has to delete the row within the pop and not
        // at some later time.
        call("popOne");
        call("popOne");
        QCOMPARE(savedFoodCount(), 0);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
    }

    // The detail page's links push the pages they name, carrying the page's own values:
    // a tile's binding writes back into the page, the fix page gets the food as edited.
    void detailPageLinks()
    {
        // Starts empty, and nothing shows its routes. Each click therefore adds one entry at the
        // next index, 0 to 3, while the page stays on top and can be clicked again.
        PathModel path;
        Food food = loggedFood();
        // The three texts differ, so the comparison at the health link would notice two of them
        // being swapped.
        food.healthRating = HealthRating { 9, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") };
        QObject *page = stackPush(QStringLiteral("SetLogPage.qml"),
            { { "originalFood", QVariant::fromValue(food) }, { "initialData", QVariant::fromValue(nullptr) },
                { "numPagesToPop", 1 }, { "pathModel", QVariant::fromValue<QObject *>(&path) },
                { "selectedDay", QVariant::fromValue<QObject *>(nullptr) },
                { "preferences", QVariant::fromValue<QObject *>(nullptr) },
                { "pendingLogs", QVariant::fromValue<QObject *>(nullptr) },
                { "store", QVariant::fromValue<QObject *>(nullptr) },
                { "environment", QVariant::fromValue<QObject *>(&m_environment) } });
        QVERIFY(page);
        auto *vm = page->property("viewModel").value<SetLogViewModel *>();
        // Emits the button's clicked signal directly instead of sending a mouse event, since the
        // harness has no window to click in. A missing button fails the test but returns from the
        // lambda only.
        auto click = [&](const char *name) {
            QObject *button = findItem(qobject_cast<QQuickItem *>(page), QLatin1String(name));
            QVERIFY2(button, name);
            QMetaObject::invokeMethod(button, "clicked");
        };

        click("tileCarbs");
        const FixMacroPageLink *macro = path.at(0).get<FixMacroPageLink>();
        QVERIFY(macro);
        QCOMPARE(macro->macroLabel, QStringLiteral("Carbs"));
        QCOMPARE(macro->imageName, QStringLiteral("Carbs"));
        // The link carries a binding and not a number. Reading it gives the tile's present value;
        // writing 12 through it and finding 12 in the view model shows that both ends are the same
        // value.
        QCOMPARE(macro->macroVal.value(), vm->carbsTile());
        macro->macroVal.setValue(12);
        QCOMPARE(vm->carbsTile(), 12);

        click("healthPanel");
        const HealthRatingPageLink *health = path.at(1).get<HealthRatingPageLink>();
        QVERIFY(health);
        QCOMPARE(health->healthRating, *food.healthRating);

        // The name is changed before the click, so a link built from originalFood would still
        // carry the old one and differ from makeFood. The carbs are likewise compared with the
        // view model's present value, after the tile was written to.
        vm->setName(QStringLiteral("Edited"));
        click("fixResultsButton");
        const FixFoodPageLink *fix = path.at(2).get<FixFoodPageLink>();
        QVERIFY(fix);
        QCOMPARE(fix->existingFood, vm->makeFood());
        QCOMPARE(fix->existingFood.carbs, vm->carbs());

        click("titleButton");
        QVERIFY(path.at(3).get<UpdateNamePageLink>());
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
    }

    // Every control of the detail page is reached with Tab and named for assistive tools.
    void detailPageByKeyboard()
    {
        QQmlComponent component(m_engine.get());
        // Needs a Window of its own, because active focus exists only within a window. The null
        // originalFood makes the page open for a new food.
        component.setData(R"(
            import QtQuick
            import QtQuick.Window
            import Brivo.Food
            Window {
                width: 390; height: 844; visible: true
                property alias page: page
                SetLogPage {
                    id: page
                    anchors.fill: parent
                    originalFood: null; initialData: null; numPagesToPop: 1; pathModel: null
                    selectedDay: null; preferences: null; pendingLogs: null; store: null
                    environment: null
                }
            })",
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window, Deadline::ms(5000)));
        window->requestActivate();
        QStringList reached;
        // Stops when an object name comes round a second time, which normally means one full turn
        // of the focus chain; 30 is just a ceiling. Two focusable items without an object name
        // would also look like a repeat and end the walk early, so each control needs a name of
        // its own.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *item = window->activeFocusItem();
            QVERIFY(item);
            if (reached.contains(item->objectName()))
                break;
            reached.append(item->objectName());
            // An item with no accessible interface fails in the same way as one whose accessible
            // name is empty.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
            QVERIFY2(
                accessible && !accessible->text(QAccessible::Name).isEmpty(), qPrintable(item->objectName()));
        }
        // Only membership is checked, so controls may change places in the Tab order without
        // breaking this test.
        for (const char *name : { "bookmarkButton", "titleButton", "minusButton", "plusButton",
                 "tileCalories", "tileFat", "shareButton", "backButton", "menuButton", "saveButton" })
            QVERIFY2(reached.contains(QLatin1String(name)), name);
        // A new food cannot be corrected yet: no Fix Results to reach.
        QVERIFY(!reached.contains(QStringLiteral("fixResultsButton")));
    }

    // Save clicked on a store that refuses the write: the page stays open and says why,
    // the stored food is unchanged, and a click once the store accepts saves and leaves.
    void refusedSaveShowsOnThePage()
    {
        // Two entries tell one page closing from none or from too many: with numPagesToPop at 1
        // the count stays 2 after the refusal and becomes 1 after the save that works.
        PathModel path;
        path.append(NilFood {});
        path.append(NilFood {});
        Food food = loggedFood();
        // The food is stored beforehand so that Save has a row to update; the trigger refuses
        // updates, not inserts.
        FoodActionsCoreData::addFood(m_store->controller(), food);
        QQuickWindow window;
        QQuickItem *page = showPage(window, QStringLiteral("SetLogPage.qml"), setLogProperties(food, &path));
        QVERIFY(page);
        auto *vm = page->property("viewModel").value<SetLogViewModel *>();
        QVERIFY(vm);
        QTRY_VERIFY(vm->isLoaded());
        QQuickItem *banner = findItem(page, QStringLiteral("storeErrorBanner"));
        QVERIFY(banner && !banner->isVisible());

        // One press adds 0.5, in the page only. The refused save must therefore leave
        // food.quantity in the table, and the later one brings it to food.quantity + 0.5.
        clickItem(window, findItem(page, QStringLiteral("plusButton")));
        refuse(QStringLiteral("UPDATE ON FoodEntity"));
        // Has to come before the click, as the warning is logged during it. QTest also fails the
        // test when an announced message never arrives, so this checks the logging as well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error saving food: .*disk is full"));
        clickItem(window, findItem(page, QStringLiteral("saveButton")));
        QCOMPARE(path.count(), 2);
        QVERIFY(banner->isVisible());
        QVERIFY(vm->storeError().contains(QStringLiteral("disk is full")));
        QCOMPARE(
            m_store->scalar(QStringLiteral("SELECT quantity FROM FoodEntity")).toDouble(), food.quantity);

        // Plus is not pressed again: the edit is still in the page after the refusal, and the same
        // Save now writes it.
        QVERIFY(m_store->exec(QStringLiteral("DROP TRIGGER refuse")));
        clickItem(window, findItem(page, QStringLiteral("saveButton")));
        QCOMPARE(path.count(), 1);
        QVERIFY(!banner->isVisible());
        QCOMPARE(m_store->scalar(QStringLiteral("SELECT quantity FROM FoodEntity")).toDouble(),
            food.quantity + 0.5);
        delete page;
    }

    // Choosing a saved food on a store that refuses the copy keeps the list open with the
    // reason; once the store accepts it, the choice logs the copy and closes the list.
    void refusedLogFromTheSavedListShowsOnTheList()
    {
        SavedFood saved;
        saved.id = QUuid::createUuid();
        saved.originalId = QUuid::createUuid();
        saved.name = QStringLiteral("Granola");
        saved.bookmarkedDate = fixtureNow();
        SavedFoodActions::addSavedFood(m_store->controller(), saved);
        RouteTable table;
        FoodRoutes::addPages(table);
        PathModel path;
        path.append(SavedFoodListViewLink {});
        SelectedDayModel day;
        PageEnvironment env;
        env.pathModel = &path;
        env.selectedDay = &day;
        env.store = &m_store->controller();
        env.app = &m_environment;
        env.engine = m_engine.get();
        // Asking the route table gives the page the properties its route really hands over, where
        // setLogProperties spells out a set of its own.
        const auto route = table.page(RouteValue(SavedFoodListViewLink {}), env);
        QVERIFY(route);
        QQuickWindow window;
        // showPage puts the module's directory in front of the name it gets, so only the part
        // after the last slash of the route's URL is passed on.
        QQuickItem *page
            = showPage(window, route->component.toString().section(QLatin1Char('/'), -1), route->properties);
        QVERIFY(page);
        // Delegates appear once the list has been laid out, so the first row is waited for before
        // anything is clicked.
        QTRY_VERIFY(findItem(page, QStringLiteral("rowButton")));
        QQuickItem *banner = findItem(page, QStringLiteral("storeErrorBanner"));
        QVERIFY(banner && !banner->isVisible());

        // Saved foods are in a table of their own, so this trigger stops only the logged copy.
        refuse(QStringLiteral("INSERT ON FoodEntity"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error logging saved food: .*disk is full"));
        clickItem(window, findItem(page, QStringLiteral("logButton")));
        QCOMPARE(path.count(), 1);
        QVERIFY(banner->isVisible());
        QCOMPARE(m_store->rows(QStringLiteral("FoodEntity")), 0);

        QVERIFY(m_store->exec(QStringLiteral("DROP TRIGGER refuse")));
        clickItem(window, findItem(page, QStringLiteral("logButton")));
        QCOMPARE(path.count(), 0);
        QVERIFY(!banner->isVisible());
        QCOMPARE(m_store->rows(QStringLiteral("FoodEntity")), 1);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
        delete page;
    }

    // The title's route writes the rename page's result into the detail page's name.
    void renameReachesTheDetailPage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // True when the name is accepted: one entry leaves the path and there is no error text.
        // When it is false, both entries stay, the name is still Bowl and the page has an error
        // text.
        QTest::addColumn<bool>("closes");
        QTest::newRow("plain") << QStringLiteral("Soup") << QStringLiteral("Soup") << true;
        QTest::newRow("trimmed") << QStringLiteral("  Soup \n") << QStringLiteral("Soup") << true;
        QTest::newRow("empty refused") << QString() << QStringLiteral("Bowl") << false;
        QTest::newRow("blank refused") << QStringLiteral("   ") << QStringLiteral("Bowl") << false;
    }
    void renameReachesTheDetailPage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, closes);
        // The route's binding writes straight into this view model, so no detail page is needed to
        // see the result.
        SetLogViewModel detail;
        detail.setName(QStringLiteral("Bowl"));
        const QVariant route = FoodRoutes().updateNamePageLink(&detail, QStringLiteral("name"));
        const UpdateNamePageLink *link = route.value<RouteValue>().get<UpdateNamePageLink>();
        QVERIFY(link);
        PathModel path;
        path.append(NilFood {});
        path.append(*link);

        QObject *page = stackPush(QStringLiteral("UpdateNamePage.qml"),
            { { "name", QVariant::fromValue(link->name) },
                { "pathModel", QVariant::fromValue<QObject *>(&path) },
                { "environment", QVariant::fromValue<QObject *>(&m_environment) } });
        QVERIFY(page);
        QObject *field = page->findChild<QObject *>(QStringLiteral("nameField"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Bowl")); // opens with the name
        field->setProperty("text", typed);
        QMetaObject::invokeMethod(page, "update");
        QCOMPARE(detail.name(), name);
        // One impact in each row, refused names included. The count starts from 0 because init
        // also runs before every data row.
        QCOMPARE(m_haptics.countOf(Haptics::LightImpact), 1); // the page's own haptics
        QCOMPARE(path.count(), closes ? 1 : 2);
        QCOMPARE(page->property("errorText").toString().isEmpty(), closes);
    }

    // Rename routes are all alike; the binding is not compared.
    void renameRoutesAreAlike()
    {
        SetLogViewModel a;
        SetLogViewModel b;
        const RouteValue x = FoodRoutes().updateNamePageLink(&a, QStringLiteral("name")).value<RouteValue>();
        const RouteValue y = FoodRoutes().updateNamePageLink(&b, QStringLiteral("name")).value<RouteValue>();
        // Equal values must hash alike under the same seed, or a QHash could not find them again.
        QVERIFY(x == y);
        QCOMPARE(qHash(x, 3), qHash(y, 3));
    }

    // Every sample the page tour opens creates its page with all required properties and
    // no warning: foods with ingredients, saved and barcode foods, the edit pages.
    void everySampleOpens()
    {
        RouteTable table;
        FoodRoutes::addPages(table);
        PathModel path;
        PageEnvironment env;
        env.pathModel = &path;
        env.store = &m_store->controller();
        env.app = &m_environment;
        env.engine = m_engine.get();
        QStringList kinds;
        // The pages pile up on one stack without being popped, so each is created while the
        // earlier ones are still there. On failure the message is the kind of the sample that gave
        // no page.
        for (const RouteValue &sample : table.samples()) {
            const auto page = table.page(sample, env);
            QVERIFY(page);
            QVariant created;
            // Calls pushPage directly because the route has a full URL; stackPush would put the
            // directory in front of it again.
            QMetaObject::invokeMethod(m_harness.get(), "pushPage", Q_RETURN_ARG(QVariant, created),
                Q_ARG(QVariant, page->component.toString()), Q_ARG(QVariant, page->properties));
            QVERIFY2(created.value<QObject *>(), sample.kind().constData());
            kinds.append(QString::fromLatin1(sample.kind()));
        }
        // Without these checks an empty sample list would pass the loop unnoticed. Another detail
        // page sample means raising the 3.
        QCOMPARE(kinds.count(QStringLiteral("SetLogPageLink")), 3);
        QVERIFY(kinds.contains(QStringLiteral("UpdateNamePageLink")));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
    }
};

// Windows and Quick items need a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestFoodPages)
#include "tst_foodpages.moc"
