#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureRoutes.h"
#include "food/FoodRoutes.h"
#include "home/HomePreviewData.h"
#include "platform/Clock.h"
#include "ui/PathModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

// What the keyboard reaches in the real main window, and that it is on show when reached:
// Tab and Shift+Tab walk one chain through the home page, a stop stays after its panel
// closes, a control the keyboard reaches is brought into view, the scroll keys reach
// content without a control, and a page opened to be typed in takes the keys at once.
class TestMainViewReach : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    // What a stop is called in a finding: its accessible name, else its object name.
    static QString nameOf(QQuickItem *item)
    {
        if (!item)
            return QStringLiteral("(nothing)");
        const QString name = AccessibilityCheck::accessible(item, "name").toString();
        return (name.isEmpty() ? item->objectName() : name) + QLatin1Char(' ')
            + AccessibilityCheck::where(item);
    }
    static void collect(QQuickItem *under, const QStringList &names, QList<QQuickItem *> &found)
    {
        if (!under->isVisible())
            return;
        if (names.contains(under->objectName()))
            found.append(under);
        for (QQuickItem *child : under->childItems())
            collect(child, names, found);
    }
    static QList<QQuickItem *> ingredientCards(QQuickItem *under)
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (QString::fromLatin1(item->metaObject()->className())
                    .startsWith(QLatin1String("FoodIngredientCard")))
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(under);
        return found;
    }
    // Whether item lies wholly inside view's rectangle on screen.
    static bool within(QQuickItem *item, QQuickItem *view)
    {
        return view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
            .contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
    }

    // Whether a stop is on show: drawn, inside the window and, unless it is on the tab bar,
    // clear of it.
    bool onShow(QQuickItem *item) const
    {
        if (!item)
            return false;
        double opacity = 1;
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            if (!up->isVisible())
                return false;
            opacity *= up->opacity();
        }
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QQuickItem *bar = child("tabHome")->parentItem();
        const bool onBar = bar->isAncestorOf(item) || item->objectName() == QLatin1String("logButton");
        const qreal barTop = m_window->height() - 90;
        return opacity > 0 && rect.left() >= 0 && rect.right() <= m_window->width() && rect.top() >= 0
            && rect.bottom() <= (onBar ? m_window->height() : barTop);
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    // Tab and Shift+Tab walk one chain through the home page in opposite directions: the
    // header, the week strip, the cards of the summary page on show (never those of the page
    // beside it, out of sight), the day's cards and rows, the tab bar and "+", each stop on
    // show (drawn, in the window, clear of the tab bar) once the page has settled. A table
    // of the summary's two pages.
    void homeTabChainRunsBothWays_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("beside");
        const QStringList first { QStringLiteral("caloriesCard"), QStringLiteral("totalProteinCard"),
            QStringLiteral("totalCarbsCard"), QStringLiteral("totalFatsCard") };
        const QStringList second { QStringLiteral("stepsCard"), QStringLiteral("burnedSwitch"),
            QStringLiteral("burnedDone"), QStringLiteral("healthCard") };
        QTest::newRow("calories and nutrients on show") << 0 << first << second;
        QTest::newRow("steps and exercise on show") << 1 << second << first;
    }
    void homeTabChainRunsBothWays()
    {
        QFETCH(int, page);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, beside);
        HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
        HomePreviewData::fillHealth(
            m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
        m_context->dailyLogs()->refreshHealthData();
        QTRY_VERIFY(child("stepsAndExerciseTab"));
        QTRY_COMPARE(m_context->dailyLogs()->selectedDaySteps(), qint64(9100));
        QTRY_VERIFY(child("exerciseRow"));
        if (page == 1) {
            // Turned as a user turns it: Right on a card of the first page.
            child("caloriesCard")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Right);
            QTRY_COMPARE(focused(), child("stepsCard"));
            QVERIFY(waitForRest());
            // On to the last stop, so the walk starts at the first as on a fresh page.
            for (int i = 0; i < 60 && focused() != child("logButton"); ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(focused(), child("logButton"));
            QCOMPARE(child("summaryPager")->property("currentIndex").toInt(), 1);
        }

        QList<QQuickItem *> forward;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QQuickItem *item = focused();
            if (!forward.isEmpty() && item == forward.constFirst())
                break;
            QTRY_VERIFY2(onShow(item), qPrintable(nameOf(item)));
            forward.append(item);
        }
        QStringList names;
        for (QQuickItem *item : std::as_const(forward))
            names.append(item->objectName());
        for (const char *stop : { "streakChip", "pendingFoodCard", "pendingExerciseCard", "foodRow",
                 "exerciseRow", "tabHome", "tabAnalytics", "tabSettings", "logButton" })
            QVERIFY2(names.contains(QLatin1String(stop)), stop);
        for (const QString &card : std::as_const(cards))
            QVERIFY2(names.contains(card), qPrintable(card));
        for (const QString &card : std::as_const(beside))
            QVERIFY2(!names.contains(card), qPrintable(card));
        QCOMPARE(names.count(QStringLiteral("foodRow")), 2);
        QCOMPARE(names.constLast(), QStringLiteral("logButton"));

        // From the first stop back round to it: the same stops, last to first.
        QList<QQuickItem *> backward;
        for (int i = 0; i < forward.size(); ++i) {
            QTest::keyClick(m_window, Qt::Key_Backtab);
            QTRY_VERIFY2(onShow(focused()), qPrintable(nameOf(focused())));
            backward.prepend(focused());
        }
        for (int i = 0; i < forward.size(); ++i)
            QVERIFY2(backward.at(i) == forward.at(i),
                qPrintable(nameOf(backward.at(i)) + " / " + nameOf(forward.at(i))));
    }

    // The second summary page keeps a stop once its panel is closed by keyboard: "Done"
    // hands the focus to its card, which Tab reaches from then on.
    void summaryPageKeepsAStopAfterDone()
    {
        QTRY_VERIFY(child("burnedDone"));
        QQuickItem *done = child("burnedDone");
        done->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(onShow(done));
        QTest::keyClick(m_window, Qt::Key_Space);
        QVERIFY(m_context->preferences().isDismissedBurnedPopup());
        QQuickItem *card = child("burnedCard");
        QCOMPARE(focused(), card);
        QTRY_VERIFY(!done->isVisible());
        // Nobody asked for steps yet: the steps card's stop is its connect cover.
        QTest::keyClick(m_window, Qt::Key_Backtab);
        QCOMPARE(focused(), child("connectCover"));
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(focused(), card);
        QTRY_VERIFY(onShow(card));
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(focused(), child("healthCard"));
    }

    // A control the keyboard reaches is brought into view, in the smallest window: a log row
    // clear of the tab bar, a widget preview in Settings, the food page's fourth ingredient
    // card.
    void focusedControlsComeIntoView()
    {
        m_window->resize(360, 640);
        QTRY_COMPARE(mainView()->height(), 640.0);
        HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
        // The day's four rows, laid out down the page; the last lies under the fold.
        QQuickItem *last = nullptr;
        const auto lastRow = [&] {
            QList<QQuickItem *> rows;
            collect(mainView(), { QStringLiteral("foodRow"), QStringLiteral("exerciseRow") }, rows);
            last = nullptr;
            for (QQuickItem *row : std::as_const(rows))
                if (!last || row->mapToScene(QPointF(0, 0)).y() > last->mapToScene(QPointF(0, 0)).y())
                    last = row;
            return rows.size() == 4 && last->mapToScene(QPointF(0, 0)).y() > m_window->height();
        };
        QTRY_VERIFY(lastRow());
        QVERIFY(!onShow(last));
        last->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY2(onShow(last), qPrintable(nameOf(last)));

        viewModel()->setTab(2);
        QQuickItem *widget = nullptr;
        QTRY_VERIFY((widget = child("mediumWidgetPreview")) && widget->isVisible());
        QVERIFY(!onShow(widget));
        widget->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY2(onShow(widget), qPrintable(nameOf(widget)));

        Food food = mealNow(QStringLiteral("Big salad"), 420);
        QList<FoodIngredient> ingredients;
        for (int i = 0; i < 9; ++i)
            ingredients.append(
                FoodIngredient { QUuid::createUuid(), QStringLiteral("Leaf %1").arg(i), 1, 2, 1, 20, true });
        food.ingredients = ingredients;
        path()->append(SetLogPageLink { .food = food });
        QTRY_COMPARE(depth(), 2);
        QList<QQuickItem *> cards;
        QTRY_VERIFY((cards = ingredientCards(topPage())).size() == 9);
        QQuickItem *fourth = cards.at(3);
        QQuickItem *scroller = itemNamed(topPage(), QStringLiteral("scroller"));
        // Laid out in rows of three, below the food's figures.
        QTRY_VERIFY(
            fourth->mapToScene(QPointF(0, 0)).y() > cards.constFirst()->mapToScene(QPointF(0, 0)).y());
        QVERIFY(!within(fourth, scroller));
        fourth->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(fourth->hasActiveFocus());
        QVERIFY(within(fourth, scroller));
    }

    // Content without a control is reached by keys: on the Analytics tab, End and Page Down
    // bring the weekly chart clear of the tab bar, Home goes back up.
    void analyticsChartIsReachedByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::newRow("End") << int(Qt::Key_End) << 1;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 6;
        QTest::newRow("Down") << int(Qt::Key_Down) << 60;
    }
    void analyticsChartIsReachedByKeys()
    {
        QFETCH(int, key);
        QFETCH(int, presses);
        viewModel()->setTab(1);
        QQuickItem *chart = nullptr;
        QTRY_VERIFY((chart = child("weeklyAnalytics")) && chart->isVisible());
        QQuickItem *scroll = child("infoScroll");
        QTRY_VERIFY(scroll->property("contentHeight").toReal() > scroll->height());
        child("tabAnalytics")->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(!onShow(chart));
        for (int i = 0; i < presses && !onShow(chart); ++i)
            QTest::keyClick(m_window, Qt::Key(key));
        QVERIFY(onShow(chart));
        QCOMPARE(focused(), child("tabAnalytics"));
        QTest::keyClick(m_window, Qt::Key_Home);
        QCOMPARE(scroll->property("contentY").toReal(), 0.0);
    }

    // Each describe page, opened as the app opens it, takes what is typed right away.
    void describePagesTakeTypingAtOnce_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::newRow("Describe Meal from the popup") << 0 << "descriptionEditor"
                                                      << "";
        QTest::newRow("Edit Text of a failed description") << 1 << "descriptionEditor"
                                                           << "soup";
        QTest::newRow("Describe Exercise from the chooser") << 2 << "descriptionField"
                                                            << "";
        QTest::newRow("a described workout again") << 3 << "descriptionField"
                                                   << "ran 5k";
    }
    void describePagesTakeTypingAtOnce()
    {
        QFETCH(int, how);
        QFETCH(QString, field);
        QFETCH(QString, before);
        Exercise described;
        described.id = QUuid::createUuid();
        described.type = ExerciseType::custom;
        described.text = QStringLiteral("ran 5k");
        switch (how) {
        case 0:
            m_context->camera().setShowLogWithText(true);
            break;
        case 1:
            path()->append(LogWithTextPageLink { .initialText = QStringLiteral("soup") });
            break;
        case 2:
            path()->append(LogExerciseViewLink {});
            path()->append(LogExerciseWithTextViewLink {});
            break;
        default:
            path()->append(LogExerciseWithTextViewLink { .exercise = described, .vibrateOnAppear = true });
            break;
        }
        QTRY_VERIFY(topPage() && itemNamed(topPage(), field));
        typeText(QStringLiteral(" two eggs"));
        QQuickItem *editor = itemNamed(topPage(), field);
        QCOMPARE(editor->property("text").toString(), before + QStringLiteral(" two eggs"));
        QVERIFY(editor->hasActiveFocus());
    }

    // Return in the meal description adds the food, as "Add Food" does.
    void returnInTheMealDescriptionAddsIt()
    {
        QString submitted;
        path()->append(LogWithTextPageLink { .initialText = std::nullopt,
            .onSubmit = [&submitted](const QString &text) { submitted = text; } });
        QTRY_COMPARE(depth(), 2);
        typeText(QStringLiteral("two eggs"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(submitted, QStringLiteral("two eggs"));
        QTRY_COMPARE(depth(), 1);
    }
};

QTEST_MAIN(TestMainViewReach)
#include "tst_mainviewreach.moc"
