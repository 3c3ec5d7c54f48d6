#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureRoutes.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/HomePreviewData.h"
#include "platform/Clock.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "ui/PathModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Where the keyboard is on the main view as a user meets it in the real window: a page
// that opens to be typed in takes the keys at once, and closing a popup or a page gives
// the keyboard back to the control that opened it.
class TestMainViewFocus : public QObject, protected MainWindowFixture
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's handler of local files, so nothing is launched.
    void noteOpened(const QUrl &) { }

private:
    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    // Types text into the window, one key at a time, as a keyboard does.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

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

    // The control the keyboard is on, by its accessible name, and whether its ring shows.
    QString focusName() const { return FocusStops::nameOf(focused()); }
    bool ringShown() const
    {
        QString fault;
        QTest::qWaitFor(
            [&] {
                fault = focused() ? FocusStops::ringFault(m_window->grabWindow(), focused())
                                  : QStringLiteral("no focus");
                return fault.isEmpty();
            },
            1000);
        if (!fault.isEmpty())
            qWarning().noquote() << focusName() << fault;
        return fault.isEmpty();
    }
    // The stop Tab reaches from the focused control; the focus stays where it was.
    QString nextStopName() const
    {
        QQuickItem *at = focused();
        QTest::keyClick(m_window, Qt::Key_Tab);
        const QString next = focusName();
        QTest::keyClick(m_window, Qt::Key_Backtab);
        return at == focused() ? next : QStringLiteral("(Shift+Tab did not come back)");
    }
    // The shown control whose accessible name starts with `prefix`.
    QQuickItem *control(const QString &prefix) const
    {
        std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
            if (!item->isVisible() || item->opacity() <= 0)
                return nullptr;
            if (item->activeFocusOnTab() && accessibleName(item).startsWith(prefix))
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = find(child))
                    return found;
            return nullptr;
        };
        return find(m_window->contentItem());
    }
    void focusOn(QQuickItem *item)
    {
        QVERIFY(item);
        item->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(item->hasActiveFocus());
    }
    Exercise storedRun()
    {
        const Exercise run = runNow();
        ExerciseActions::addExercise(m_context->store(), run);
        return run;
    }
    // Two foods logged today, the later one first in the day's list.
    void storeTwoFoods()
    {
        Food earlier = mealNow(QStringLiteral("Oat porridge"), 320);
        earlier.date = QDateTime::currentDateTime().addSecs(-600);
        FoodActionsCoreData::addFood(m_context->store(), earlier);
        FoodActionsCoreData::addFood(m_context->store(), mealNow(QStringLiteral("Green salad"), 180));
    }

    enum Acted {
        IntensityLevel,
        DurationChip,
        FixResults,
        DeleteFood,
        ShareCopy,
        ShareSave,
        ShareEsc,
        MenuEsc,
        Regeneration,
        WidgetSheetDone
    };

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    // After the keyboard acts, the focus stays on the control that acted, or goes back to
    // the control that opened what closed, with its ring; the next Tab goes on from there.
    // Where what was done took that control away (a deleted food's row, a corrected one),
    // the stop that came after it takes the focus.
    void focusStaysWhereTheUserActed_data()
    {
        QTest::addColumn<int>("acted");
        QTest::newRow("an intensity level by Space") << int(IntensityLevel);
        QTest::newRow("a duration chip by Space") << int(DurationChip);
        QTest::newRow("Fix Results, Update") << int(FixResults);
        QTest::newRow("Delete Food") << int(DeleteFood);
        QTest::newRow("Share, Copy") << int(ShareCopy);
        QTest::newRow("Share, Other, Save") << int(ShareSave);
        QTest::newRow("the share sheet closed by Esc") << int(ShareEsc);
        QTest::newRow("the food page's menu closed by Esc") << int(MenuEsc);
        QTest::newRow("a goal regeneration") << int(Regeneration);
        QTest::newRow("the add-widget sheet's Done") << int(WidgetSheetDone);
    }
    void focusStaysWhereTheUserActed()
    {
        QFETCH(int, acted);
        QTemporaryDir home;
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "noteOpened");
        const auto restore = qScopeGuard([&] {
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
            qputenv("HOME", realHome);
        });

        QString landing; // where the focus must be once the action is done
        QString next; // where the next Tab must go from there
        switch (Acted(acted)) {
        case IntensityLevel:
        case DurationChip: {
            path()->append(EditExerciseViewLink { storedRun() });
            QTRY_COMPARE(depth(), 2);
            QQuickItem *item = nullptr;
            QTRY_VERIFY((item
                = control(acted == IntensityLevel ? QStringLiteral("High") : QStringLiteral("60 mins"))));
            focusOn(item);
            landing = focusName();
            next = nextStopName();
            QTest::keyClick(m_window, Qt::Key_Space);
            break;
        }
        case FixResults:
        case DeleteFood: {
            storeTwoFoods();
            QList<QQuickItem *> rows;
            QTRY_COMPARE((rows = itemsNamed(mainView(), QStringLiteral("foodRow"))).size(), 2);
            focusOn(rows.constFirst());
            QTest::keyClick(m_window, Qt::Key_Tab);
            landing = focusName(); // the stop after the row: the other food's
            next = nextStopName();
            QTest::keyClick(m_window, Qt::Key_Backtab);
            QCOMPARE(focused(), rows.constFirst());
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(depth(), 2);
            if (acted == FixResults) {
                focusOn(itemNamed(topPage(), QStringLiteral("fixResultsButton")));
                QTest::keyClick(m_window, Qt::Key_Return);
                QTRY_COMPARE(depth(), 3);
                QTRY_VERIFY(itemNamed(topPage(), QStringLiteral("promptField"))->hasActiveFocus());
                typeText(QStringLiteral("it was a small bowl"));
                focusOn(itemNamed(topPage(), QStringLiteral("updateButton")));
                QTest::keyClick(m_window, Qt::Key_Return);
            } else {
                focusOn(itemNamed(topPage(), QStringLiteral("menuButton")));
                QTest::keyClick(m_window, Qt::Key_Return);
                QTRY_VERIFY(child("deleteFoodItem") && child("deleteFoodItem")->isVisible());
                QTest::keyClick(m_window, Qt::Key_Down);
                QTRY_VERIFY(child("deleteFoodItem")->hasActiveFocus());
                QTest::keyClick(m_window, Qt::Key_Return);
            }
            QTRY_COMPARE(depth(), 1);
            QTRY_COMPARE(itemsNamed(mainView(), QStringLiteral("foodRow")).size(), 1);
            break;
        }
        case ShareCopy:
        case ShareSave:
        case ShareEsc:
        case MenuEsc: {
            path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
            QTRY_COMPARE(depth(), 2);
            focusOn(itemNamed(
                topPage(), acted == MenuEsc ? QStringLiteral("menuButton") : QStringLiteral("shareButton")));
            landing = focusName();
            next = nextStopName();
            QTest::keyClick(m_window, Qt::Key_Return);
            if (acted == MenuEsc) {
                QTRY_VERIFY(child("deleteFoodItem") && child("deleteFoodItem")->isVisible());
                QTest::keyClick(m_window, Qt::Key_Escape);
                QTRY_VERIFY(!child("deleteFoodItem") || !child("deleteFoodItem")->isVisible());
                break;
            }
            QQuickItem *target = nullptr;
            QTRY_VERIFY((target = child("share_native")) && target->isVisible());
            // Opened by Return, the sheet's first control has the keyboard, ring and all.
            QTRY_VERIFY(focusName() != landing);
            QVERIFY(ringShown());
            if (acted == ShareEsc) {
                QTest::keyClick(m_window, Qt::Key_Escape);
            } else {
                const char *name = acted == ShareCopy ? "share_copy" : "share_native";
                for (int i = 0; i < 6 && focused() != child(name); ++i)
                    QTest::keyClick(m_window, Qt::Key_Tab);
                QCOMPARE(focused(), child(name));
                QTest::keyClick(m_window, Qt::Key_Return);
                if (acted == ShareSave) {
                    QTRY_VERIFY(child("fileNameField") && child("fileNameField")->hasActiveFocus());
                    QTest::keyClick(m_window, Qt::Key_Return); // saves under the name offered
                    QTRY_VERIFY(QFileInfo::exists(
                        QDir(home.path()).filePath(QStringLiteral("Pictures/Oat porridge.png"))));
                }
            }
            QTRY_VERIFY(!child("share_native") || !child("share_native")->isVisible());
            break;
        }
        case Regeneration: {
            viewModel()->setTab(2);
            QQuickItem *row = nullptr;
            QTRY_VERIFY((row = child("adjustGoalsRow")) && row->isVisible());
            focusOn(row);
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(depth(), 2);
            QQuickItem *generate = nullptr;
            QTRY_VERIFY((generate = itemNamed(topPage(), QStringLiteral("autoGenerateButton"))));
            focusOn(generate);
            landing = focusName();
            next = nextStopName();
            QTest::keyClick(m_window, Qt::Key_Return);
            QQuickItem *questionnaire = nullptr;
            QTRY_VERIFY((questionnaire = child("questionnaire")));
            // Return on "Next" through every step, the last one regenerating the goals.
            for (int step = 0; step < 8 && child("questionnaire"); ++step) {
                QQuickItem *button = child("questionnaireNext");
                QVERIFY(button);
                focusOn(button);
                QTest::keyClick(m_window, Qt::Key_Return);
                QTest::qWait(50);
            }
            QTRY_VERIFY(!child("questionnaire"));
            break;
        }
        case WidgetSheetDone: {
            viewModel()->setTab(2);
            QQuickItem *howTo = nullptr;
            QTRY_VERIFY((howTo = child("howToAddButton")) && howTo->isVisible());
            focusOn(howTo);
            landing = focusName();
            next = nextStopName();
            QTest::keyClick(m_window, Qt::Key_Return);
            QQuickItem *done = nullptr;
            QTRY_VERIFY((done = child("doneButton")) && done->isVisible());
            for (int i = 0; i < 4 && focused() != done; ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(focused(), done);
            QTest::keyClick(m_window, Qt::Key_Space);
            QTRY_VERIFY(!child("widgetInfoSheet"));
            break;
        }
        }
        QTRY_COMPARE(focusName(), landing);
        QVERIFY(ringShown());
        QTest::keyClick(m_window, Qt::Key_Tab);
        QCOMPARE(focusName(), next);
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
        type(QStringLiteral(" two eggs"));
        QQuickItem *editor = itemNamed(topPage(), field);
        QCOMPARE(editor->property("text").toString(), before + QStringLiteral(" two eggs"));
        QVERIFY(editor->hasActiveFocus());
    }

    // Tab and Shift+Tab walk one chain through the home page in opposite directions: the
    // header, the week strip, the cards of both summary pages, the day's cards and rows,
    // the tab bar and "+", each stop on show (drawn, in the window, clear of the tab bar)
    // once the page has settled.
    void homeTabChainRunsBothWays()
    {
        HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
        HomePreviewData::fillHealth(
            m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
        m_context->dailyLogs()->refreshHealthData();
        QTRY_VERIFY(child("stepsAndExerciseTab"));
        QTRY_COMPARE(m_context->dailyLogs()->selectedDaySteps(), qint64(9100));
        QTRY_VERIFY(child("exerciseRow"));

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
        for (const char *stop : { "streakChip", "stepsCard", "burnedSwitch", "burnedDone", "healthCard",
                 "pendingFoodCard", "pendingExerciseCard", "foodRow", "exerciseRow", "tabHome",
                 "tabAnalytics", "tabSettings", "logButton" })
            QVERIFY2(names.contains(QLatin1String(stop)), stop);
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

    // Esc closes a popup or a page opened from a control by keyboard, and that control has
    // the keyboard again.
    void escGivesTheFocusBackToTheOpener_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("page");
        QTest::newRow("log-food popup from +") << "logButton" << false;
        QTest::newRow("streak popup from the chip") << "streakChip" << false;
        QTest::newRow("food page from its row") << "foodRow" << true;
    }
    void escGivesTheFocusBackToTheOpener()
    {
        QFETCH(QString, opener);
        QFETCH(bool, page);
        HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
        QQuickItem *control = nullptr;
        QTRY_VERIFY((control = child(qPrintable(opener))));
        control->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        if (page)
            QTRY_COMPARE(depth(), 2);
        else
            QTRY_VERIFY(focused() != control);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(focused(), control);
        QCOMPARE(depth(), 1);
        QVERIFY(!m_context->camera().showPopup());
        QVERIFY(!m_context->streak()->showPopup());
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

    // Return in the meal description adds the food, as "Add Food" does.
    void returnInTheMealDescriptionAddsIt()
    {
        QString submitted;
        path()->append(LogWithTextPageLink { .initialText = std::nullopt,
            .onSubmit = [&submitted](const QString &text) { submitted = text; } });
        QTRY_COMPARE(depth(), 2);
        type(QStringLiteral("two eggs"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(submitted, QStringLiteral("two eggs"));
        QTRY_COMPARE(depth(), 1);
    }
};

QTEST_MAIN(TestMainViewFocus)
#include "tst_mainviewfocus.moc"
