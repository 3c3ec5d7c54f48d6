#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "engagement/StreakViewModel.h"
#include "home/HomePreviewData.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/FoodActionsCoreData.h"
#include "store/WeightLogActions.h"
#include "ui/RouteTable.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

// What a screen reader meets in the main window, read through Qt's accessibility
// interfaces (the tree Qt hands on to the desktop's accessibility bus): every focus stop
// is named, only the page on show is read as shown, a chosen option reads as checked, the
// intensity slider has its value and moves by the reader's actions, an opened page hands
// the focus to something named, and the charts and rings say what they draw.
class TestMainViewReader : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // The time of the last wheel turn: the page scrolls by the turns' pace, as a real wheel's.
    mutable quint64 m_wheelTime = 1000;
    // The first control on show whose name a screen reader reads as `name` (or starts
    // with it followed by a comma); null when there is none.
    QAccessibleInterface *read(const QString &name) const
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
    // A click on what a screen reader reads as `name`, once it is on show and laid out;
    // the wheel scrolls the page down to it first when it lies below the fold.
    void clickOn(const QString &name)
    {
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = itemOf(read(name))) && item->width() > 0, qPrintable(name));
        const QPoint middle(m_window->width() / 2, m_window->height() / 3);
        QTRY_VERIFY2(
            [&] {
                if (reachable(item))
                    return true;
                QWheelEvent wheel(middle, m_window->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                wheel.setTimestamp(m_wheelTime += 50);
                QCoreApplication::sendEvent(m_window, &wheel);
                return false;
            }(),
            qPrintable(name));
        // The page may still glide from the wheel or the tab's change: the click goes where
        // the option comes to rest.
        QVERIFY2(waitForRest(), qPrintable(name));
        clickAt(item);
    }

    // The tab pages by the type of their root.
    QQuickItem *tabPage(const char *type) const
    {
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type)))
                return item;
            items.append(item->childItems());
        }
        return nullptr;
    }
    // What a screen reader reads as shown under `page`.
    QStringList shownUnder(QQuickItem *page) const
    {
        QStringList found;
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            QQuickItem *item = itemOf(iface);
            if (item && (item == page || page->isAncestorOf(item)))
                found.append(AccessibilityCheck::describe(iface));
        }
        return found;
    }
    void storeFood(qint64 calories, const QDateTime &when)
    {
        Food food = mealNow(QStringLiteral("Pasta"), calories);
        food.date = when;
        food.protein = 20;
        food.carbs = 40;
        food.fats = 10;
        FoodActionsCoreData::addFood(m_context->store(), food);
    }
    void storeWeight(qint64 kilograms, int daysAgo)
    {
        WeightLog log { QUuid::createUuid(), Clock::current().now().addDays(-daysAgo), kilograms,
            MeasurementType::metric };
        QVERIFY(!WeightLogActions::insert(m_context->store(), log));
        m_context->weightLogs()->performFetch();
    }
    // The exercise intensity page of a new run, opened from "+" as a user opens it.
    void openRunPage()
    {
        clickAt(child("logButton"));
        clickOn(QStringLiteral("Log exercise"));
        QTRY_COMPARE(depth(), 2);
        clickOn(QStringLiteral("Run"));
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(read(QStringLiteral("Intensity")));
    }
    static QString day(const QDateTime &when)
    {
        return QLocale(QLocale::English).dayName(when.date().dayOfWeek());
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    // On each page, the first use and the second: every focus stop has a name and a role,
    // nothing is read as shown that is not drawn, and the tab pages not on show are not
    // read as shown at all.
    void pagesReadAsShown_data()
    {
        QTest::addColumn<bool>("meal"); // a meal today, else an empty day and week
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("onShow");
        QTest::newRow("home") << true << QStringList {} << "HomePage";
        QTest::newRow("home, an empty day") << false << QStringList {} << "HomePage";
        QTest::newRow("Analytics") << true << QStringList { "Analytics" } << "InfoPage";
        QTest::newRow("Analytics, an empty week") << false << QStringList { "Analytics" } << "InfoPage";
        QTest::newRow("Settings") << true << QStringList { "Settings" } << "ProfilePage";
        QTest::newRow("Analytics again")
            << true << QStringList { "Analytics", "Settings", "Analytics" } << "InfoPage";
        QTest::newRow("home again") << true << QStringList { "Analytics", "Settings", "Home" } << "HomePage";
        // The popup hides every page beneath it from a reader (below).
        QTest::newRow("the log-food popup")
            << true << QStringList { "Settings", "Log food" } << "LogFoodPopup";
        QTest::newRow("a food page pushed") << true << QStringList { "Analytics", "Home", "Pasta" } << "";
    }
    void pagesReadAsShown()
    {
        QFETCH(bool, meal);
        QFETCH(QStringList, steps);
        QFETCH(QString, onShow);
        if (meal)
            storeFood(640, Clock::current().now());
        storeWeight(80, 3);
        for (const QString &step : std::as_const(steps))
            clickOn(step);
        if (onShow.isEmpty())
            QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY2(AccessibilityCheck::unnamedStops(m_window).isEmpty(),
            qPrintable(AccessibilityCheck::unnamedStops(m_window).join(QLatin1Char('\n'))));
        QTRY_VERIFY2(AccessibilityCheck::shownButNotDrawn(m_window).isEmpty(),
            qPrintable(AccessibilityCheck::shownButNotDrawn(m_window).join(QLatin1Char('\n'))));
        for (const char *type : { "HomePage", "InfoPage", "ProfilePage" }) {
            QQuickItem *page = tabPage(type);
            if (!page || QLatin1String(type) == onShow)
                continue;
            QTRY_VERIFY2(shownUnder(page).isEmpty(),
                qPrintable(QLatin1String(type) + ": " + shownUnder(page).join(QLatin1Char('\n'))));
        }
    }

    // A dialog that keeps the keyboard hides what lies beneath it from a reader, as a modal
    // dialog does: the tab bar and the page under it are not read as shown while it is up,
    // its own controls are, and one node alone is focused. Closed, the page is read again;
    // opened a second time, it hides it again.
    void dialogsHideWhatLiesBeneath_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("inside"); // a control the dialog shows
        QTest::addColumn<QString>("beneath"); // one on the page under it
        QTest::newRow("the log-food popup") << "log food"
                                            << "Log exercise"
                                            << "Home";
        QTest::newRow("Auto Generate Goals") << "auto generate"
                                             << "Progress"
                                             << "Auto Generate Goals";
        QTest::newRow("Delete account?") << "delete account"
                                         << "Cancel"
                                         << "Home";
        QTest::newRow("the streak popup") << "streak"
                                          << "Continue"
                                          << "Home";
    }
    void dialogsHideWhatLiesBeneath()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, inside);
        QFETCH(QString, beneath);
        // Whether the control beneath is read as shown (the questionnaire bears the name of
        // the button that opens it: the button itself is asked).
        const auto beneathRead = [&] {
            if (dialog != QLatin1String("auto generate"))
                return read(beneath) != nullptr;
            QQuickItem *button = child("autoGenerateButton");
            QAccessibleInterface *iface = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
            return iface && button->isVisible() && !iface->state().invisible
                && AccessibilityCheck::readerName(iface) == beneath;
        };
        QTRY_VERIFY(read(QStringLiteral("Home")));
        for (int time = 0; time < 2; ++time) {
            const QString use = QStringLiteral(" (use %1)").arg(time + 1);
            if (dialog == QLatin1String("log food")) {
                clickAt(child("logButton"));
            } else if (dialog == QLatin1String("auto generate")) {
                path()->append(AdjustGoalsPageLink {});
                QQuickItem *generate = nullptr;
                QTRY_VERIFY((generate = child("autoGenerateButton")) && generate->isVisible());
                QVERIFY(waitForRest());
                clickAt(generate);
            } else if (dialog == QLatin1String("delete account")) {
                if (time == 0)
                    clickOn(QStringLiteral("Settings"));
                clickOn(QStringLiteral("Delete Account"));
            } else {
                m_context->streak()->setShowPopup(true);
            }
            QTRY_VERIFY2(read(inside), qPrintable(inside + use));
            QVERIFY(waitForRest());
            QVERIFY2(!beneathRead(), qPrintable(beneath + QStringLiteral(" read under the dialog") + use));
            QStringList focused;
            for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
                if (iface->state().focused)
                    focused << AccessibilityCheck::describe(iface);
            }
            QVERIFY2(focused.size() == 1, qPrintable(focused.join(QLatin1Char('\n')) + use));

            if (dialog == QLatin1String("streak"))
                clickOn(inside);
            else
                QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY2(!read(inside), qPrintable(inside + use));
            QTRY_VERIFY2(beneathRead(), qPrintable(beneath + QStringLiteral(" not read again") + use));
            if (dialog == QLatin1String("auto generate")) {
                path()->clear();
                QTRY_COMPARE(depth(), 1);
            }
        }
    }

    // The chosen option of each picker reads as a checked check box or radio button and
    // the others as unchecked ones, in a group named for what it picks; choosing another
    // by mouse, then the first again by Tab and Space, moves the check with what the
    // option draws.
    void chosenOptionReadsChecked_data()
    {
        QTest::addColumn<int>("page"); // 0 Analytics, 1 the intensity page, 2 home
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("group"); // the name of the options' group, if they have one
        QTest::newRow("weight range")
            << 0 << QStringList { "90 Days", "6 Months", "1 Year", "All time" } << "90 Days"
            << "1 Year"
            << "Weight days";
        QTest::newRow("nutrition week")
            << 0 << QStringList { "This week", "Last week", "2 wks. ago", "3 wks. ago" } << "This week"
            << "2 wks. ago"
            << "Nutrition week";
        QTest::newRow("intensity level") << 1 << QStringList { "High", "Medium", "Low" } << "Medium"
                                         << "High" << QString();
        QTest::newRow("duration chip")
            << 1 << QStringList { "15 mins", "30 mins", "60 mins", "90 mins" } << "15 mins"
            << "60 mins" << QString();
        QTest::newRow("tab bar") << 2 << QStringList { "Home", "Analytics", "Settings" } << "Home"
                                 << "Analytics" << QString();
    }
    void chosenOptionReadsChecked()
    {
        QFETCH(int, page);
        QFETCH(QStringList, options);
        QFETCH(QString, chosen);
        QFETCH(QString, other);
        QFETCH(QString, group);
        storeWeight(80, 3);
        if (page == 0)
            clickOn(QStringLiteral("Analytics"));
        else if (page == 1)
            openRunPage();
        // The tabs read as page tabs; every other option as a check box or radio button.
        const auto optionRole = [page](QAccessible::Role role) {
            return page == 2 ? role == QAccessible::PageTab
                             : role == QAccessible::CheckBox || role == QAccessible::RadioButton;
        };
        const auto checksOnly = [&](const QString &expected) {
            for (const QString &option : std::as_const(options)) {
                QAccessibleInterface *iface = read(option);
                if (!iface)
                    return false;
                const QAccessible::Role role = iface->role();
                const bool drawnChosen = itemOf(iface)->property("chosen").toBool()
                    || itemOf(iface)->property("selected").toBool();
                if (!optionRole(role) || !iface->state().checkable
                    || iface->state().checked != (option == expected) || drawnChosen != (option == expected))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY2(checksOnly(chosen), qPrintable(chosen));
        if (!group.isEmpty())
            QCOMPARE(read(chosen)->parent()->text(QAccessible::Name), group);
        clickOn(other);
        QTRY_VERIFY2(checksOnly(other), qPrintable(other));
        itemOf(read(chosen))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY2(checksOnly(chosen), qPrintable(chosen));
    }

    // The intensity slider reads its value from 0 to 1, and the reader's increase and
    // decrease actions move it a twentieth at a time, within its ends, as far as the page
    // (its level and what it saves) and again on the next action.
    void intensitySliderReadsAndMoves_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("once");
        QTest::addColumn<double>("twice");
        QTest::addColumn<QString>("levelAfter");
        QTest::newRow("up from medium") << "Medium"
                                        << "Increase" << 0.5 << 0.55 << 0.6 << "Medium";
        QTest::newRow("down from medium") << "Medium"
                                          << "Decrease" << 0.5 << 0.45 << 0.4 << "Medium";
        QTest::newRow("up from low") << "Low"
                                     << "Increase" << 0.0 << 0.05 << 0.1 << "Low";
        QTest::newRow("up at the top") << "High"
                                       << "Increase" << 1.0 << 1.0 << 1.0 << "High";
        QTest::newRow("down at the bottom") << "Low"
                                            << "Decrease" << 0.0 << 0.0 << 0.0 << "Low";
        QTest::newRow("down from high") << "High"
                                        << "Decrease" << 1.0 << 0.95 << 0.9 << "High";
    }
    void intensitySliderReadsAndMoves()
    {
        QFETCH(QString, level);
        QFETCH(QString, action);
        QFETCH(double, start);
        QFETCH(double, once);
        QFETCH(double, twice);
        QFETCH(QString, levelAfter);
        openRunPage();
        clickOn(level);
        QObject *vm = topPage()->property("viewModel").value<QObject *>();
        QTRY_COMPARE(vm->property("sliderValue").toDouble(), start);
        QAccessibleInterface *slider = read(QStringLiteral("Intensity"));
        QCOMPARE(slider->role(), QAccessible::Slider);
        QAccessibleValueInterface *value = slider->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toDouble(), 0.0);
        QCOMPARE(value->maximumValue().toDouble(), 1.0);
        QCOMPARE(value->currentValue().toDouble(), start);
        QAccessibleActionInterface *actions = slider->actionInterface();
        QVERIFY(actions && actions->actionNames().contains(action));
        for (const double expected : { once, twice }) {
            actions->doAction(action);
            QTRY_COMPARE(vm->property("sliderValue").toDouble(), expected);
            QCOMPARE(value->currentValue().toDouble(), expected);
        }
        QCOMPARE(vm->property("selectedLevel").toString(), levelAfter.toLower());
        QVERIFY(read(levelAfter)->state().checked);
    }

    // A wheel reads its value between its ends, and the reader's increase action moves it
    // one step, as far as the page's value.
    void wheelReadsItsRange()
    {
        clickOn(QStringLiteral("Analytics"));
        clickOn(QStringLiteral("Update your weight"));
        QAccessibleInterface *wheel = nullptr;
        QTRY_VERIFY((wheel = read(QStringLiteral("Weight in pounds"))));
        QCOMPARE(wheel->role(), QAccessible::SpinBox);
        QAccessibleValueInterface *value = wheel->valueInterface();
        QVERIFY(value);
        const int before = value->currentValue().toInt();
        QCOMPARE(value->minimumValue().toInt(), 50);
        QCOMPARE(value->maximumValue().toInt(), 700);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QVERIFY(before > 50 && before < 700);
        wheel->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QTRY_COMPARE(value->currentValue().toInt(), before + 1);
        QCOMPARE(wheel->text(QAccessible::Description), QStringLiteral("%1 lb").arg(before + 1));
    }

    // Every page the main view pushes hands the keyboard focus to something a screen
    // reader names (a control, or the page itself under its title), the first time it is
    // pushed and again once it was closed by Esc.
    void pushedPagesFocusANamedElement()
    {
        QStringList unnamed;
        for (const RouteValue &route : m_context->routes().samples()) {
            for (int time = 0; time < 2; ++time) {
                path()->append(route);
                QTRY_COMPARE(depth(), 2);
                QAccessibleInterface *focus = nullptr;
                const bool named = QTest::qWaitFor(
                    [&] {
                        AccessibilityCheck::shownInterfaces(m_window); // as a reader reads the new page
                        QQuickItem *item = m_window->activeFocusItem();
                        focus = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
                        return focus && !AccessibilityCheck::readerName(focus).isEmpty()
                            && focus->role() != QAccessible::NoRole && focus->role() != QAccessible::Client;
                    },
                    Deadline::ms(2000));
                if (!named)
                    unnamed.append(QString::fromLatin1(route.kind()) + QStringLiteral(": ")
                        + (focus ? AccessibilityCheck::describe(focus)
                                 : (m_window->activeFocusItem()
                                         ? AccessibilityCheck::where(m_window->activeFocusItem())
                                         : QStringLiteral("no focus"))));
                QTest::keyClick(m_window, Qt::Key_Escape);
                if (depth() != 1)
                    path()->clear();
                QTRY_COMPARE(depth(), 1);
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }

    // The charts and rings say what they draw, and follow it when it changes.
    void chartsSayWhatTheyDraw_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("before"); // with a meal of 640 today and 80 kg three days ago
        QTest::addColumn<QString>("chartAfter");
        QTest::addColumn<QString>("after"); // once a meal of 500 and 76 kg today are stored
        const QDateTime now = Clock::current().now();
        QTest::newRow("weekly bars") << "Analytics"
                                     << "Calories per day" << day(now) + " 640 calories"
                                     << "Calories per day" << day(now) + " 1140 calories";
        QTest::newRow("weight chart") << "Analytics"
                                      << "Weight chart"
                                      << "One entry in this range: 80 kg on "
                                      << "Weight chart"
                                      << ": 80 kg to 76 kg, lowest 76 kg, highest 80 kg";
        QTest::newRow("BMI scale") << "Analytics"
                                   << "BMI scale"
                                   << "Marker at 19.4 on the scale from 0 to 40, in the Healthy band"
                                   << "BMI scale"
                                   << "Marker at 19.4 on the scale from 0 to 40, in the Healthy band";
        QTest::newRow("calories-left ring") << "Settings"
                                            << "1360 Calories left"
                                            << "32% of the 2000 calorie goal used"
                                            << "860 Calories left"
                                            << "57% of the 2000 calorie goal used";
        QTest::newRow("steps bars") << "Home"
                                    << "9100 steps"
                                    << "Steps per day: " << QString() << QString();
    }
    void chartsSayWhatTheyDraw()
    {
        QFETCH(QString, tab);
        QFETCH(QString, chart);
        QFETCH(QString, before);
        QFETCH(QString, chartAfter);
        QFETCH(QString, after);
        Preferences &preferences = m_context->preferences();
        preferences.setMeasurementType(MeasurementType::metric);
        preferences.setCalorieGoal(2000);
        preferences.setWeight(120);
        preferences.setHeight(249); // 120 / 249² × 10000 = 19.35
        const QDateTime now = Clock::current().now();
        if (tab == QLatin1String("Home")) {
            HomePreviewData::fillHealth(
                m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
            m_context->dailyLogs()->refreshHealthData();
            QTRY_COMPARE(m_context->dailyLogs()->selectedDaySteps(), qint64(9100));
            clickAt(child("tabHome"));
            // The steps card is the summary's second page.
            QTRY_VERIFY(child("stepsAndExerciseTab"));
            child("stepsCard")->forceActiveFocus(Qt::TabFocusReason);
        } else {
            storeFood(640, now);
            storeWeight(80, 3);
            clickOn(tab);
        }
        QString said;
        const auto says = [&](const QString &name, const QString &text) {
            QAccessibleInterface *iface = read(name);
            said = iface ? iface->text(QAccessible::Description) : QStringLiteral("no ") + name;
            return said.contains(text);
        };
        QTRY_VERIFY2(says(chart, before), qPrintable(said));
        if (tab == QLatin1String("Home")) {
            // The week's last bar is the day shown, today.
            QVERIFY(read(chart)
                        ->text(QAccessible::Description)
                        .endsWith(QStringLiteral(", ") + day(now) + " 9100"));
            return;
        }
        storeFood(500, now);
        storeWeight(76, 0);
        QTRY_VERIFY2(says(chartAfter, after), qPrintable(said));
    }
};

QTEST_MAIN(TestMainViewReader)
#include "tst_mainviewreader.moc"
