#include "app/PathModel.h"
#include "app/RouteValues.h"

#include <QSignalSpy>
#include <QTest>

// Equality and hashing of route values, and the path operations pages use.
class TestRouteValues : public QObject
{
    Q_OBJECT

private:
    static Food food(const QString &name)
    {
        return Food { .id = QUuid::fromString(QStringLiteral("{6F1C2A4E-0D1B-4C55-9E3A-1A2B3C4D5E6F}")),
            .date = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC),
            .name = name,
            .servingCalories = 200,
            .quantity = 1 };
    }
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
        QTest::addColumn<bool>("sameHash");

        auto row = [](const char *name, const RouteValue &a, const RouteValue &b, bool equal, bool sameHash) {
            QTest::newRow(name) << routeToVariant(a) << routeToVariant(b) << equal << sameHash;
        };
        row("text: different texts are equal", LogWithTextPageLink { .initialText = QStringLiteral("soup") },
            LogWithTextPageLink {}, true, true);
        const SetLogPageLink base { .food = food("Apple"), .vibrateOnAppear = true, .numPagesToPop = 1 };
        row("setLog: same", base, base, true, true);
        SetLogPageLink otherPop = base;
        otherPop.numPagesToPop = 2;
        row("setLog: numPagesToPop differs", base, otherPop, false, false);
        SetLogPageLink otherFood = base;
        otherFood.food.name = QStringLiteral("Pear");
        row("setLog: food differs", base, otherFood, false, false);
        SetLogPageLink zeroData = base;
        zeroData.initialData = SetLogPageInitialData {};
        row("setLog: none vs zero initial data", base, zeroData, false, false);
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
        row("updateGoal", UpdateGoalPageLink {}, UpdateGoalPageLink { .onSubmit = [](qint64) {} }, true,
            true);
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
        const RouteValue x = *routeFromVariant(a);
        const RouteValue y = *routeFromVariant(b);
        QCOMPARE(x == y, equal);
        QCOMPARE(y == x, equal);
        QCOMPARE(qHash(x, 17) == qHash(y, 17), sameHash);
    }

    void initialDataHashing()
    {
        const SetLogPageInitialData a { 1, 2, 3, 4, true };
        QCOMPARE(qHash(a, 3), qHash(SetLogPageInitialData { 1, 2, 3, 4, true }, 3));
        QVERIFY(qHash(a, 3) != qHash(SetLogPageInitialData { 1, 2, 3, 4, false }, 3));
        QVERIFY(!(a == SetLogPageInitialData { 2, 1, 3, 4, true }));
    }

    void callbacksTravelWithTheValue()
    {
        QString submitted;
        const RouteValue route = LogWithTextPageLink { .onSubmit = [&](QString t) { submitted = t; } };
        const QVariant asVariant = routeToVariant(route);
        asVariant.value<LogWithTextPageLink>().submit(QStringLiteral(" eggs "));
        QCOMPARE(submitted, QStringLiteral(" eggs "));

        qint64 macro = 5;
        FixMacroPageLink link { .macroVal
            = IntBinding { [&] { return macro; }, [&](qint64 v) { macro = v; } } };
        const RouteValue fix = link;
        std::get<FixMacroPageLink>(fix).macroVal.setValue(42);
        QCOMPARE(macro, 42);

        Gender chosen = Gender::male;
        GenderDetailsPageLink gender { .onSubmit = [&](Gender g) { chosen = g; } };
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
        QVERIFY(model.entryIdAt(0) != model.entryIdAt(1));
        model.append(SetLogPageLink { .food = food("Apple") });
        QCOMPARE(model.kindAt(2), RouteKind::SetLogPage);
        model.removeLast(2);
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.kindAt(0), RouteKind::NilFoodPage);
        model.append(PersonalDetailsPageLink {});
        model.append(LogWeightPageLink { .existing = 70 });
        model.clear(); // two levels deep back to the root in one step
        QCOMPARE(model.count(), 0);
        QCOMPARE(changed.count(), 7);
        model.append(NilFood {});
        model.removeLast(5); // more than the path holds empties it
        QCOMPARE(model.count(), 0);
    }

    void appendFromQmlValues()
    {
        PathModel model;
        QVERIFY(model.append(QVariant::fromValue(LogExerciseViewLink {})));
        QCOMPARE(model.kindAt(0), RouteKind::LogExerciseView);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a route value"));
        QVERIFY(!model.append(QVariant(QStringLiteral("SetLogPage"))));
        QCOMPARE(model.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRouteValues)
#include "tst_routevalues.moc"
