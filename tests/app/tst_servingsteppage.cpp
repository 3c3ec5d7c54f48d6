#include "MainWindowFixture.h"
#include "food/FoodRoutes.h"
#include "model/Food.h"
#include "model/FoodIngredient.h"
#include "store/CopyLogActions.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QQuickItem>
#include <QTest>

#include <limits>

// The food page's servings stepper in the app's window, from counts an analysis can bring:
// the minus button never goes under a quarter, the count it draws is the one a person
// would write and fits between the buttons, and Save stores that count.
class TestServingStepPage : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QQuickItem *onPage(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private slots:
    void init() { openMainWindow(false); }
    void cleanup() { closeMainWindow(); }

    void stepsFromAnAnalysedCount_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("clicks"); // "-" the minus button, "+" the plus button
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::newRow("0.6, minus: a quarter") << 0.6 << "-" << QStringLiteral("¼") << 0.25;
        QTest::newRow("0.7, minus: a quarter") << 0.7 << "-" << QStringLiteral("¼") << 0.25;
        QTest::newRow("0.6, minus twice: still a quarter") << 0.6 << "--" << QStringLiteral("¼") << 0.25;
        QTest::newRow("0.8, minus: 0.3") << 0.8 << "-" << QStringLiteral("0.3") << 0.3;
        QTest::newRow("0.6, plus then minus: back to 0.6") << 0.6 << "+-" << QStringLiteral("0.6") << 0.6;
    }
    void stepsFromAnAnalysedCount()
    {
        QFETCH(double, start);
        QFETCH(QString, clicks);
        QFETCH(QString, shown);
        QFETCH(double, stored);

        Food food = mealNow(QStringLiteral("Rice bowl"), 400);
        food.protein = 10;
        food.carbs = 70;
        food.fats = 8;
        food.quantity = start;
        FoodActionsCoreData::addFood(m_context->store(), food);
        path()->append(SetLogPageLink { .food = food });
        QTRY_COMPARE(depth(), 2);

        for (const QChar c : clicks)
            click(onPage(c == QLatin1Char('-') ? "minusButton" : "plusButton"));

        QQuickItem *count = onPage("servingText");
        QVERIFY(count);
        QTRY_COMPARE(count->property("text").toString(), shown);
        // The count is drawn inside its slot between the two buttons.
        QVERIFY2(count->property("paintedWidth").toReal() <= count->width(),
            qPrintable(QStringLiteral("%1 px wide in a %2 px slot")
                           .arg(count->property("paintedWidth").toReal())
                           .arg(count->width())));

        click(onPage("saveButton"));
        QTRY_COMPARE(depth(), 1);
        const FoodEntityPtr row = CopyLogActions::fetchFoodEntity(m_context->store(), food.id);
        QVERIFY(row);
        QCOMPARE(EntityConversions::food(*row)->quantity, stored);
    }

    // A count at the top of the range: plus and minus keep the largest finite count (the
    // page never shows "inf"), and Save stores it.
    void largestCountStaysFinite_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::newRow("plus") << "+";
        QTest::newRow("minus") << "-";
        QTest::newRow("plus, then minus") << "+-";
    }
    void largestCountStaysFinite()
    {
        QFETCH(QString, clicks);
        const double largest = std::numeric_limits<double>::max();
        Food food = mealNow(QStringLiteral("Endless soup"), 1);
        food.quantity = largest;
        FoodActionsCoreData::addFood(m_context->store(), food);
        path()->append(SetLogPageLink { .food = food });
        QTRY_COMPARE(depth(), 2);
        QQuickItem *count = onPage("servingText");
        QVERIFY(count);
        const QString before = count->property("text").toString();

        for (const QChar c : clicks)
            click(onPage(c == QLatin1Char('-') ? "minusButton" : "plusButton"));
        QCoreApplication::processEvents();
        QCOMPARE(count->property("text").toString(), before);
        QVERIFY(!before.contains(QLatin1String("inf")));

        click(onPage("saveButton"));
        QTRY_COMPARE(depth(), 1);
        const FoodEntityPtr row = CopyLogActions::fetchFoodEntity(m_context->store(), food.id);
        QVERIFY(row);
        QCOMPARE(EntityConversions::food(*row)->quantity, largest);
    }

    // An ingredient left out (or added back) by a click on its card, wherever the card lies
    // on the page as scrolled: the page stays still under the pointer, so the next click
    // lands where it is aimed (the same card again adds it back, the servings' plus adds
    // a serving).
    void anIngredientLeftOutLeavesThePageStill_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<bool>("scrolledToEnd");
        for (int card = 0; card < 6; ++card) {
            QTest::addRow("card %d, the page at its top", card + 1) << card << false;
            QTest::addRow("card %d, the page at its end", card + 1) << card << true;
        }
    }
    void anIngredientLeftOutLeavesThePageStill()
    {
        QFETCH(int, card);
        QFETCH(bool, scrolledToEnd);
        // A click gives the card the keyboard, as in the app's active window.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window, Deadline::ms(5000)));
        Food food = mealNow(QStringLiteral("Loaded salad"), 600);
        QList<FoodIngredient> ingredients;
        for (const char *name : { "Lettuce", "Chicken", "Croutons", "Parmesan", "Dressing", "Bacon" }) {
            FoodIngredient ingredient;
            ingredient.id = QUuid::createUuid();
            ingredient.name = QString::fromLatin1(name);
            ingredient.calories = 60;
            ingredient.isAdded = true;
            ingredients.append(ingredient);
        }
        food.ingredients = ingredients;
        FoodActionsCoreData::addFood(m_context->store(), food);
        path()->append(SetLogPageLink { .food = food });
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        QQuickItem *scroller = onPage("scroller");
        QVERIFY(scroller);
        if (scrolledToEnd) {
            scroller->setProperty(
                "contentY", scroller->property("contentHeight").toReal() - scroller->height());
            QVERIFY(waitForRest());
        }
        QList<QQuickItem *> cards;
        for (QQuickItem *name : itemsNamed(topPage(), QStringLiteral("ingredientName")))
            for (QQuickItem *up = name; up; up = up->parentItem())
                if (up->inherits("QQuickAbstractButton")) {
                    cards.append(up);
                    break;
                }
        QCOMPARE(cards.size(), 6);
        // The part of the card on show in the page's view, above its bottom bar.
        const QRectF view(scroller->mapToScene(QPointF(0, 0)), scroller->size());
        const QRectF shown = sceneRect(cards.at(card)).intersected(view);
        QVERIFY2(shown.height() > 4, qPrintable(QStringLiteral("card %1 is not on show").arg(card + 1)));
        const QPoint aim = shown.center().toPoint();
        auto *vm = topPage()->property("viewModel").value<QObject *>();
        auto *list = vm->property("ingredients").value<QObject *>();
        const auto added = [&] {
            return list->property("count").toInt() == 6 && cards.at(card)->property("isAdded").toBool();
        };
        const qreal before = scroller->property("contentY").toReal();
        QVERIFY(added());

        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, aim);
        QTRY_VERIFY(!cards.at(card)->property("isAdded").toBool());
        QVERIFY(waitForRest());
        QCOMPARE(scroller->property("contentY").toReal(), before);
        // The next click at the same place lands on the same card.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, aim);
        QTRY_VERIFY(cards.at(card)->property("isAdded").toBool());
        QVERIFY(waitForRest());
        QCOMPARE(scroller->property("contentY").toReal(), before);
        // And the servings' plus, where it is on show.
        QQuickItem *plus = onPage("plusButton");
        if (view.contains(sceneRect(plus))) {
            click(plus);
            QTRY_COMPARE(vm->property("quantity").toDouble(), 1.5);
        }
    }
};

QTEST_MAIN(TestServingStepPage)
#include "tst_servingsteppage.moc"
