/*
 * Pins how route values behave on their way from a link to an open page. A link struct becomes a
 * RouteValue, which a QVariant can carry; PathModel keeps a list of these values and reports a
 * change as pages to keep and pages to push; RouteTable turns a value and a PageEnvironment into a
 * component, properties and a vibration flag. Callbacks stay inside the value all the way, so a
 * page's function property still reaches the code that built the link. The features' addPages
 * calls must fill the table before it is asked for a page.
 */
#include "activity/ActivityRoutes.h"
#include "app/MainViewModel.h"
#include "capture/CaptureRoutes.h"
#include "food/FoodRoutes.h"
#include "progress/ProgressRoutes.h"
#include "settings/SettingsRoutes.h"
#include "ui/PageEnvironment.h"
#include "ui/PathModel.h"
#include "ui/RouteTable.h"

#include <QJSEngine>

#include <QSignalSpy>
#include <QTest>

// Equality and hashing of route values, and the path operations pages use.
class TestRouteValues : public QObject
{
    Q_OBJECT

private:
    // Id, date and amounts are fixed, so "Apple" and "Pear" differ in name alone. A comparison by
    // id would call them equal and fail the rows that expect a difference.
    static Food food(const QString &name)
    {
        return Food { .id = QUuid::fromString(QStringLiteral("{6F1C2A4E-0D1B-4C55-9E3A-1A2B3C4D5E6F}")),
            .date = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC),
            .name = name,
            .servingCalories = 200,
            .quantity = 1 };
    }
    // As with food(), the id stays the same: 30 against 31 tests that the duration itself is
    // compared.
    static Exercise exercise(qint64 duration)
    {
        return Exercise { .duration = duration,
            .type = ExerciseType::running,
            .met = 8,
            .weight = 70,
            .id = QUuid::fromString(QStringLiteral("{0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}")) };
    }

private slots:
    void equalityAndHashing_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("equal");
        // The hash has its own column because it does not follow from equality here: one
        // heightWeight row and one fixMacro row expect equal values with different hashes.
        QTest::addColumn<bool>("sameHash");

        // The RouteValue parameters let a row pass a bare link struct; the conversion happens at
        // the call, and the QVariant only carries the value through the data table.
        auto row = [](const char *name, const RouteValue &a, const RouteValue &b, bool equal, bool sameHash) {
            QTest::newRow(name) << QVariant::fromValue(a) << QVariant::fromValue(b) << equal << sameHash;
        };
        row("text: different texts are equal", LogWithTextPageLink { .initialText = QStringLiteral("soup") },
            LogWithTextPageLink {}, true, true);
        // The variants below are copies of this link with one thing changed, so a failing row
        // points at a single field.
        const SetLogPageLink base { .food = food("Apple"), .vibrateOnAppear = true, .numPagesToPop = 1 };
        row("setLog: same", base, base, true, true);
        SetLogPageLink otherPop = base;
        otherPop.numPagesToPop = 2;
        row("setLog: numPagesToPop differs", base, otherPop, false, false);
        SetLogPageLink otherFood = base;
        otherFood.food.name = QStringLiteral("Pear");
        row("setLog: food differs", base, otherFood, false, false);
        // Initial data that is present but all defaults must not count as absent.
        SetLogPageLink zeroData = base;
        zeroData.initialData = SetLogPageInitialData {};
        row("setLog: none vs zero initial data", base, zeroData, false, false);
        // Compared with zeroData rather than base: both sides then have initial data, and only
        // caloriesChange (0 against 5) can tell them apart.
        SetLogPageLink someData = base;
        someData.initialData = SetLogPageInitialData { .caloriesChange = 5 };
        row("setLog: initial data differs", zeroData, someData, false, false);
        row("heightWeight: equal, hash by showHeight", HeightWeightDetailsPageLink { .showHeight = true },
            HeightWeightDetailsPageLink { .showHeight = false }, true, false);
        row("heightWeight: same flag", HeightWeightDetailsPageLink { .showHeight = true },
            HeightWeightDetailsPageLink { .showHeight = true }, true, true);
        row("healthRating: same", HealthRatingPageLink { { 7, "a", "b", "c" } },
            HealthRatingPageLink { { 7, "a", "b", "c" } }, true, true);
        row("healthRating: tip differs", HealthRatingPageLink { { 7, "a", "b", "c" } },
            HealthRatingPageLink { { 7, "a", "b", "d" } }, false, false);
        row("personal details", PersonalDetailsPageLink {}, PersonalDetailsPageLink {}, true, true);
        // Lambdas offer no equality to compare, so a link with a callback and one without must
        // match on their data alone. The updateGoal and addContext rows hold the same rule for
        // their links.
        row("birthday: callbacks ignored", BirthdayDetailsPageLink { .onSubmit = [](QDateTime) {} },
            BirthdayDetailsPageLink {}, true, true);
        row("logWeight: same existing", LogWeightPageLink { .existing = 80 },
            LogWeightPageLink { .existing = 80 }, true, true);
        row("logWeight: existing differs", LogWeightPageLink { .existing = 80 },
            LogWeightPageLink { .existing = 81 }, false, false);
        row("exerciseText: none vs present", LogExerciseWithTextViewLink {},
            LogExerciseWithTextViewLink { .exercise = exercise(30) }, false, false);
        row("exerciseText: exercises equal", LogExerciseWithTextViewLink { .exercise = exercise(30) },
            LogExerciseWithTextViewLink { .exercise = exercise(30) }, true, true);
        row("exerciseText: exercises differ", LogExerciseWithTextViewLink { .exercise = exercise(30) },
            LogExerciseWithTextViewLink { .exercise = exercise(31) }, false, false);
        row("exerciseText: vibrate differs", LogExerciseWithTextViewLink { .vibrateOnAppear = true },
            LogExerciseWithTextViewLink {}, false, false);
        row("updateGoal", UpdateGoalPageLink {},
            UpdateGoalPageLink { .onSubmit = [](qint64) { return SaveRefusal(); } }, true, true);
        row("fixMacro: outOf differs, still equal",
            FixMacroPageLink { .color = Qt::red, .macroLabel = "Protein", .imageName = "p", .outOf = 10 },
            FixMacroPageLink { .color = Qt::red, .macroLabel = "Protein", .imageName = "p", .outOf = 20 },
            true, false);
        row("fixMacro: same fields",
            FixMacroPageLink { .color = Qt::red, .macroLabel = "Protein", .outOf = 10 },
            FixMacroPageLink { .color = Qt::red, .macroLabel = "Protein", .outOf = 10 }, true, true);
        row("fixFood: same food", FixFoodPageLink { food("Apple") }, FixFoodPageLink { food("Apple") }, true,
            true);
        row("fixFood: food differs", FixFoodPageLink { food("Apple") }, FixFoodPageLink { food("Pear") },
            false, false);
        row("nilFood", NilFood {}, NilFood {}, true, true);
        // Both values are default-built, so the route type itself must take part in equality and
        // in the hash.
        row("different route types", NilFood {}, PersonalDetailsPageLink {}, false, false);
        row("addContext: by food", AddContextForConfidenceLink { .existingFood = food("Apple") },
            AddContextForConfidenceLink {
                .existingFood = food("Apple"), .onContextProvided = [](AnalysisResponse) {} },
            true, true);
        row("editExercise: exercise differs", EditExerciseViewLink { exercise(10) },
            EditExerciseViewLink { exercise(20) }, false, false);
    }

    void equalityAndHashing()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, equal);
        QFETCH(bool, sameHash);
        const RouteValue x = a.value<RouteValue>();
        const RouteValue y = b.value<RouteValue>();
        QCOMPARE(x == y, equal);
        // Equality must hold in both directions, whichever side the comparison starts from.
        QCOMPARE(y == x, equal);
        // Both sides need the same seed to be comparable. Where sameHash is false the hashes must
        // really differ, so a collision fails the row.
        QCOMPARE(qHash(x, 17) == qHash(y, 17), sameHash);
    }

    void initialDataHashing()
    {
        const SetLogPageInitialData a { 1, 2, 3, 4, true };
        QCOMPARE(qHash(a, 3), qHash(SetLogPageInitialData { 1, 2, 3, 4, true }, 3));
        QVERIFY(qHash(a, 3) != qHash(SetLogPageInitialData { 1, 2, 3, 4, false }, 3));
        // The same numbers with the first two swapped: each field counts in its own place.
        QVERIFY(!(a == SetLogPageInitialData { 2, 1, 3, 4, true }));
    }

    void callbacksTravelWithTheValue()
    {
        QString submitted;
        // The lambda captures a local by reference, so the route and its copies may only be called
        // while this test function runs.
        const RouteValue route = LogWithTextPageLink { .onSubmit = [&](QString t) { submitted = t; } };
        const QVariant asVariant = route.toVariant();
        // The link has gone into a RouteValue, then a QVariant, and out again as a copy, yet its
        // callback still writes to the local. The spaces around "eggs" show that submit does not
        // trim.
        asVariant.value<LogWithTextPageLink>().submit(QStringLiteral(" eggs "));
        QCOMPARE(submitted, QStringLiteral(" eggs "));

        qint64 macro = 5;
        // The binding holds a getter and a setter over the local, not the number. Copying the link
        // into a RouteValue therefore keeps it connected, and setting 42 through the copy changes
        // macro from 5 to 42.
        FixMacroPageLink link { .macroVal
            = IntBinding { [&] { return macro; }, [&](qint64 v) { macro = v; } } };
        const RouteValue fix = link;
        fix.get<FixMacroPageLink>()->macroVal.setValue(42);
        // Asking for a type the value does not hold gives null, so callers can test the result
        // before using it.
        QVERIFY(!fix.get<NilFood>());
        QCOMPARE(macro, 42);

        Gender chosen = Gender::male;
        GenderDetailsPageLink gender { .onSubmit = [&](Gender g) { chosen = g; } };
        // submit takes the page's text and hands onSubmit the matching enum value, here "Female"
        // as Gender::female.
        gender.submit(QStringLiteral("Female"));
        QCOMPARE(chosen, Gender::female);
        gender.submit(QStringLiteral("female")); // not a raw value: ignored
        QCOMPARE(chosen, Gender::female);
    }

    void pathOperations()
    {
        PathModel model;
        QSignalSpy changed(&model, &PathModel::pathChanged);
        model.append(NilFood {});
        model.append(NilFood {});
        QCOMPARE(model.count(), 2); // equal values still push a page each
        // Since equal values may sit on the path twice, the entry id is what tells their pages
        // apart.
        QVERIFY(model.entryIdAt(0) != model.entryIdAt(1));
        model.append(SetLogPageLink { .food = food("Apple") });
        QCOMPARE(model.kindAt(2), QStringLiteral("SetLogPageLink"));
        // Takes the SetLogPageLink and the second NilFood together, leaving the first NilFood at
        // index 0.
        model.removeLast(2);
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.kindAt(0), QStringLiteral("NilFood"));
        model.append(PersonalDetailsPageLink {});
        model.append(LogWeightPageLink { .existing = 70 });
        model.clear(); // two levels deep back to the root in one step
        QCOMPARE(model.count(), 0);
        // One signal for each operation, not for each page: five appends, one removeLast(2) and
        // one clear make 7.
        QCOMPARE(changed.count(), 7);
        model.append(NilFood {});
        model.removeLast(5); // more than the path holds empties it
        QCOMPARE(model.count(), 0);
    }

    void appendFromQmlValues()
    {
        PathModel model;
        // routeVariant wraps the link in the form that append accepts from a QVariant.
        QVERIFY(model.append(routeVariant(LogExerciseViewLink {})));
        QCOMPARE(model.kindAt(0), QStringLiteral("LogExerciseViewLink"));
        // The expected warning has to be announced before the call that gives it; if it never
        // comes, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a route value"));
        QVERIFY(!model.append(QVariant(QStringLiteral("SetLogPage"))));
        // A bare gadget did not come from a route factory.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a route value"));
        QVERIFY(!model.append(QVariant::fromValue(LogExerciseViewLink {})));
        // The two refused values left the path as it was.
        QCOMPARE(model.count(), 1);
    }

    // What the stack must do after each change: how many pages it keeps above the root
    // and which values it pushes.
    void stackSteps()
    {
        PathModel model;
        QSignalSpy steps(&model, &PathModel::stackSteps);
        // Turns the newest step into text, "keep:pushed kinds", so "1:AdjustGoalsPageLink" means
        // keep one page above the root and push that one. takeLast also removes the step from the
        // spy, which lets the final count of 0 prove that no change gave an extra step.
        auto last = [&] {
            const QList<QVariant> args = steps.takeLast();
            QStringList kinds;
            for (const QVariant &v : args.at(1).toList())
                kinds << QString::fromLatin1(v.value<RouteValue>().kind());
            return QStringLiteral("%1:%2").arg(args.at(0).toInt()).arg(kinds.join(QLatin1Char(',')));
        };
        model.append(NilFood {});
        QCOMPARE(last(), QStringLiteral("0:NilFood"));
        // The new path shares nothing with the old one, so no page is kept and both values are
        // pushed in order.
        model.setPath({ PersonalDetailsPageLink {}, LogWeightPageLink { .existing = 70 } });
        QCOMPARE(last(), QStringLiteral("0:PersonalDetailsPageLink,LogWeightPageLink"));
        model.removeLast(1);
        QCOMPARE(last(), QStringLiteral("1:"));
        model.append(AdjustGoalsPageLink {});
        QCOMPARE(last(), QStringLiteral("1:AdjustGoalsPageLink"));
        QCOMPARE(model.depth(), 2);

        // A page shown above the path stays on top; closing it leaves the path alone.
        bool dismissed = false;
        // popTop runs this callback when the overlay is on top, and the callback clears the
        // overlay itself. That clearing gives the "3:" step below.
        model.setOverlay(LogWithTextPageLink {}, [&] {
            dismissed = true;
            model.setOverlay({}, {});
        });
        QCOMPARE(last(), QStringLiteral("2:LogWithTextPageLink"));
        // depth() includes the overlay, while count() covers only the path: here 3 against 2.
        QCOMPARE(model.depth(), 3);
        model.append(NilFood {}); // pushed under the page above the path
        // A page cannot be slipped under the top one, so the step keeps the two path pages and
        // pushes NilFood followed by the overlay again.
        QCOMPARE(last(), QStringLiteral("2:NilFood,LogWithTextPageLink"));
        model.popTop();
        QVERIFY(dismissed);
        QCOMPARE(last(), QStringLiteral("3:"));
        QCOMPARE(model.count(), 3);
        model.popTop();
        // With the overlay gone, popTop takes the path's own last entry: three pages become two.
        QCOMPARE(last(), QStringLiteral("2:"));
        model.clear();
        QCOMPARE(last(), QStringLiteral("0:"));
        model.clear(); // nothing to do: no step
        QCOMPARE(steps.count(), 0);
        // On an empty path without an overlay popTop has nothing to close and must stay silent
        // too.
        model.popTop();
        QCOMPARE(steps.count(), 0);
    }

    // Every route type that a feature adds opens its own page with the properties that
    // page requires, and unknown values open nothing.
    void tableFillsPages()
    {
        RouteTable table;
        CaptureRoutes::addPages(table);
        FoodRoutes::addPages(table);
        ActivityRoutes::addPages(table);
        ProgressRoutes::addPages(table);
        SettingsRoutes::addPages(table, nullptr);
        QJSEngine engine;
        PathModel path;
        PageEnvironment env;
        // The environment only points to the path and the engine, so both are declared before it
        // and live through the page calls.
        env.pathModel = &path;
        env.engine = &engine;

        QSet<QByteArray> kinds;
        for (const RouteValue &sample : table.samples()) {
            kinds.insert(sample.kind());
            const auto page = table.page(sample, env);
            QVERIFY2(page, sample.kind().constData());
            QVERIFY(page->component.toString().endsWith(QLatin1String(".qml")));
        }
        // Every route type opens its page in the page tour.
        const QList<QByteArray> added = table.kinds();
        // Compared as sets in both directions: a kind without a sample fails, and so does a sample
        // of a kind that was never added.
        QCOMPARE(kinds, QSet<QByteArray>(added.begin(), added.end()));

        const Food apple = food("Apple");
        const auto setLog
            = table.page(SetLogPageLink { .food = apple, .vibrateOnAppear = false, .numPagesToPop = 2 }, env);
        // The table maps link fields to the page's own property names: the link's food arrives as
        // originalFood. pathModel, checked below, comes from the environment instead.
        QCOMPARE(setLog->properties.value("originalFood").value<Food>(), apple);
        QCOMPARE(setLog->properties.value("numPagesToPop").toLongLong(), 2);
        QCOMPARE(setLog->properties.value("pathModel").value<QObject *>(), &path);
        // For this link the flag follows vibrateOnAppear, so it is tried both ways.
        QVERIFY(!setLog->vibrates);
        QVERIFY(table.page(SetLogPageLink { .vibrateOnAppear = true }, env)->vibrates);
        QVERIFY(!table.page(LogWithTextPageLink {}, env)->vibrates);
        // The profile's edit pages tap once when they first show.
        QVERIFY(table.page(PersonalDetailsPageLink {}, env)->vibrates);
        QVERIFY(table.page(GenderDetailsPageLink {}, env)->vibrates);
        QVERIFY(table.page(HeightWeightDetailsPageLink {}, env)->vibrates);
        QVERIFY(table.page(BirthdayDetailsPageLink {}, env)->vibrates);
        QVERIFY(!table.page(EditPlanMacroPageLink {}, env)->vibrates);
        QVERIFY(table.page(AdjustGoalsPageLink {}, env)->vibrates);
        QVERIFY(table.page(UpdateGoalPageLink {}, env)->vibrates);

        // A RouteValue that holds no link gives no page, and neither does a real link in a table
        // without pages.
        QVERIFY(!table.page(RouteValue(), env));
        RouteTable empty;
        QVERIFY(!empty.page(NilFood {}, env));
        // Progress routes are already in this table, so adding them again must warn.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("added twice"));
        ProgressRoutes::addPages(table);
    }

    // A page's function property calls back into the route value that opened it.
    void functionPropertiesReachTheRoute()
    {
        RouteTable table;
        ProgressRoutes::addPages(table);
        CaptureRoutes::addPages(table);
        // Declared before the pages because the function values in their properties belong to this
        // engine and work only while it lives.
        QJSEngine engine;
        PathModel path;
        PageEnvironment env;
        env.pathModel = &path;
        env.engine = &engine;

        qint64 submitted = 0;
        const auto weight = table.page(
            LogWeightPageLink { .existing = 70, .onSubmit = [&](qint64 w) { submitted = w; } }, env);
        // The link's C++ callback reaches the page as a callable script value; the 81 passed to it
        // must come back as the qint64 argument, not the existing 70.
        QJSValue submit = weight->properties.value("submitAction").value<QJSValue>();
        QVERIFY(submit.isCallable());
        submit.call({ QJSValue(81) });
        QCOMPARE(submitted, 81);

        // The description page pops itself off the path unless it was given its own way out.
        path.append(PersonalDetailsPageLink {});
        // Two entries, so that the default dismissal can be seen to take exactly one.
        path.append(LogWithTextPageLink {});
        // This page is built from a fresh link, not from the entry on the path. The dismissal
        // still works because it pops the path given in the environment: 2 becomes 1.
        table.page(LogWithTextPageLink {}, env)->properties.value("dismissAction").value<QJSValue>().call();
        QCOMPARE(path.count(), 1);
        bool closed = false;
        table.page(LogWithTextPageLink { .onDismiss = [&] { closed = true; } }, env)
            ->properties.value("dismissAction")
            .value<QJSValue>()
            .call();
        QVERIFY(closed);
        // Still 1: a link's own onDismiss replaces the default pop and does not run in addition to
        // it.
        QCOMPARE(path.count(), 1);

        // MainViewModel::page takes the QVariant form of a route and returns the page as a map,
        // with the QML file under "component".
        const QVariantMap viaViewModel = MainViewModel::page(table, routeVariant(LogWeightPageLink {}), env);
        QVERIFY(
            viaViewModel.value("component").toUrl().toString().endsWith(QLatin1String("LogWeightPage.qml")));
        // Neither group added to this table opens NilFood, so the result is a warning and an empty
        // map.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No page for route"));
        QVERIFY(MainViewModel::page(table, routeVariant(NilFood {}), env).isEmpty());
    }
};

QTEST_MAIN(TestRouteValues)
#include "tst_routevalues.moc"
