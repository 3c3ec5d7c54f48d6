#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/WeightLogActions.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// What a control tells a screen reader of what it holds, in the real window: the goal
// ruler is the goal with its unit between the goals it reaches, the rate slider the rate
// per week between its ends, a stop carries the figure beside it, a greyed-out button
// says it is not there to press yet, the one-of-several choices are radio buttons with
// the chosen one checked, and a control shows its keyboard look only with its ring, whole.
class TestMainViewControls : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QAccessibleInterface *read(const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            const QString spoken = AccessibilityCheck::readerName(iface);
            if (spoken == name || spoken.startsWith(name + QLatin1Char(','))
                || spoken.startsWith(name + QLatin1Char(':')))
                return iface;
        }
        return nullptr;
    }
    static QQuickItem *itemOf(QAccessibleInterface *iface)
    {
        return iface ? qobject_cast<QQuickItem *>(iface->object()) : nullptr;
    }

    // The goal ruler on show, whatever it is called.
    QQuickItem *rulerOnShow() const
    {
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (!item->isVisible())
                continue;
            if (QString::fromLatin1(item->metaObject()->className())
                    .startsWith(QLatin1String("HorizontalPicker")))
                return item;
            items += item->childItems();
        }
        return nullptr;
    }
    OnboardingViewModel *onboarding() const
    {
        auto *container = m_window->property("container").value<QQuickItem *>();
        QQuickItem *content = container ? container->property("content").value<QQuickItem *>() : nullptr;
        return content ? content->property("viewModel").value<OnboardingViewModel *>() : nullptr;
    }
    // A new user's onboarding, on its page of that name, once the page has come in.
    OnboardingViewModel *onboardingShownAt(const QString &page)
    {
        OnboardingViewModel *vm = onboardingAt(page);
        return vm && waitForRest() ? vm : nullptr;
    }
    // The goal-regeneration questionnaire of the settings, on its step of that name.
    QObject *questionnaireAt(const QString &step)
    {
        path()->append(AdjustGoalsPageLink {});
        QQuickItem *generate = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (generate = child("autoGenerateButton")) && generate->isVisible(); },
                Deadline::ms(5000)))
            return nullptr;
        clickAt(generate);
        QQuickItem *questionnaire = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (questionnaire = child("questionnaire")) && questionnaire->isVisible(); },
                Deadline::ms(5000)))
            return nullptr;
        auto *steps = questionnaire->property("viewModel").value<QObject *>();
        const int at = steps ? int(steps->property("pages").toStringList().indexOf(step)) : -1;
        for (int i = 0; i < at; ++i)
            QMetaObject::invokeMethod(steps, "next");
        return at >= 0 && waitForRest() ? steps : nullptr;
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    // A ruler or slider is read as the figure the page shows: its value and unit, and the
    // ends it reaches; the goal ruler never as the offset from the current weight, and with
    // the direction its page's headline gives.
    void slidersReadAsTheFigureShown_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::newRow("onboarding's goal weight") << "onboarding goalWeight"
                                                  << "Goal weight";
        QTest::newRow("the settings' goal weight") << "settings goal"
                                                   << "Goal weight";
        QTest::newRow("the questionnaire's goal weight") << "questionnaire goalWeight"
                                                         << "Goal weight";
        QTest::newRow("onboarding's weekly rate") << "onboarding lossPerWeek"
                                                  << "Weekly rate";
        QTest::newRow("the questionnaire's weekly rate") << "questionnaire lossPerWeek"
                                                         << "Weekly rate";
    }
    void slidersReadAsTheFigureShown()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        // The figure the page shows, its unit and the ends the control reaches.
        double figure = 0;
        QString unit = QStringLiteral("lbs");
        double lowest = 50, highest = 700;
        const bool rate = name == QLatin1String("Weekly rate");
        if (where.startsWith(QLatin1String("onboarding"))) {
            OnboardingViewModel *vm = onboardingShownAt(where.section(QLatin1Char(' '), 1));
            QVERIFY(vm);
            vm->setGoalOffset(-7);
            figure = rate ? vm->lossPerWeek() : double(vm->weight() + vm->goalOffset());
            if (rate) {
                lowest = vm->rateRange().value(QStringLiteral("lower")).toDouble();
                highest = vm->rateRange().value(QStringLiteral("upper")).toDouble();
            }
        } else if (where.startsWith(QLatin1String("questionnaire"))) {
            QObject *steps = questionnaireAt(where.section(QLatin1Char(' '), 1));
            QVERIFY(steps);
            figure = rate ? steps->property("rate").toDouble() : steps->property("goalWeight").toDouble();
            if (rate) {
                lowest = steps->property("rateLow").toDouble();
                highest = steps->property("rateHigh").toDouble();
            }
        } else {
            m_context->preferences().setGoal(113);
            path()->append(UpdateGoalPageLink {});
            figure = 113;
        }
        QAccessibleInterface *control = nullptr;
        QTRY_VERIFY((control = read(name)));
        QCOMPARE(control->role(), QAccessible::Slider);
        QAccessibleValueInterface *value = control->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), figure);
        QCOMPARE(value->minimumValue().toDouble(), lowest);
        QCOMPARE(value->maximumValue().toDouble(), highest);
        // The goal is read with whether it means losing or gaining weight, as the page says.
        const double weight = rate ? 0 : itemOf(control)->property("base").toDouble();
        const QString direction = figure > weight ? QStringLiteral("Gain weight")
            : figure < weight                     ? QStringLiteral("Lose weight")
                                                  : QStringLiteral("Maintain weight");
        const QString said = rate ? QStringLiteral("%1 %2 per week").arg(figure, 0, 'f', 1).arg(unit)
                                  : QStringLiteral("%1, %2 %3").arg(direction).arg(figure).arg(unit);
        QCOMPARE(control->text(QAccessible::Description), said);
    }

    // A stop carries what a sighted user reads beside it, and a greyed-out button says so.
    void stopsCarryWhatTheyStandFor_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("the plan's calories") << "onboarding plan"
                                             << "Edit Calories"
                                             << "Edit Calories, %calories";
        QTest::newRow("the BMI's question mark") << "analytics"
                                                 << "About BMI"
                                                 << "About BMI: your BMI is 19.4, Healthy";
        QTest::newRow("the date strip") << "home"
                                        << "Days"
                                        << "Days, week 4 of 4";
        QTest::newRow("the summary pager") << "home"
                                           << "Day summary"
                                           << "Day summary, page 1 of 2: calories and nutrients. "
                                              "Left and Right on a card turn the page";
        QTest::newRow("the summary's stop to its second page")
            << "home"
            << "Steps and exercise"
            << "Steps and exercise, page 2 of 2 (Steps, calories burned with the Burned Calories "
               "switch, and the Health Score)";
        QTest::newRow("Next before an answer") << "onboarding gender"
                                               << "Next"
                                               << "Next (Unavailable: this step is not answered yet)";
        QTest::newRow("Next after an answer") << "onboarding gender answered"
                                              << "Next"
                                              << "Next";
        QTest::newRow("Add while the minutes are typed") << "run page, minutes"
                                                         << "Add"
                                                         << "Add (Ends typing the minutes first)";
    }
    void stopsCarryWhatTheyStandFor()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(QString, said);
        if (where.startsWith(QLatin1String("onboarding"))) {
            OnboardingViewModel *vm = onboardingShownAt(where.section(QLatin1Char(' '), 1, 1));
            QVERIFY(vm);
            said.replace(QLatin1String("%calories"), QString::number(vm->calories()));
            if (where.endsWith(QLatin1String("answered"))) {
                QQuickItem *female = nullptr;
                QTRY_VERIFY((female = itemOf(read(QStringLiteral("Female")))));
                clickAt(female);
            }
        } else if (where == QLatin1String("analytics")) {
            viewModel()->setTab(1);
        } else if (where.startsWith(QLatin1String("run page"))) {
            path()->append(SetExerciseIntensityViewLink { .exercise = runNow() });
            QQuickItem *minutes = nullptr;
            QTRY_VERIFY((minutes = itemNamed(topPage(), QStringLiteral("minutesField"))));
            clickAt(minutes);
        }
        QAccessibleInterface *stop = nullptr;
        QTRY_VERIFY2((stop = read(name)), qPrintable(name));
        QString heard = AccessibilityCheck::readerName(stop);
        if (const QString description = stop->text(QAccessible::Description); !description.isEmpty())
            heard += QStringLiteral(" (%1)").arg(description);
        QCOMPARE(heard, said);
        if (AccessibilityCheck::actedOn(stop->role()))
            QVERIFY2(stop->state().focusable, "not a stop");
    }

    // Every one-of-several choice is a radio button, and the one checked is the one the
    // page holds. Tab enters the group once, at the chosen one (the first where none is
    // chosen), and the next Tab leaves it; each choice is still focusable to a reader.
    void choicesAreRadioButtons_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("an onboarding question")
            << "onboarding gender" << QStringList { "Male", "Female", "Other" } << "";
        QTest::newRow("the intensity levels")
            << "run page" << QStringList { "High", "Medium", "Low" } << "Medium";
        QTest::newRow("the durations")
            << "run page" << QStringList { "15 mins", "30 mins", "60 mins", "90 mins" } << "30 mins";
        QTest::newRow("the weight chart's range")
            << "analytics" << QStringList { "90 Days", "6 Months", "1 Year", "All time" } << "90 Days";
        QTest::newRow("an onboarding question answered")
            << "onboarding gender Female" << QStringList { "Male", "Female", "Other" } << "Female";
        QTest::newRow("the settings' gender")
            << "settings gender" << QStringList { "Male", "Female", "Other" } << "Female";
    }
    void choicesAreRadioButtons()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, choices);
        QFETCH(QString, chosen);
        if (where.startsWith(QLatin1String("onboarding"))) {
            OnboardingViewModel *vm = onboardingShownAt(where.section(QLatin1Char(' '), 1, 1));
            QVERIFY(vm);
            if (!chosen.isEmpty())
                vm->setProperty("gender", chosen);
        } else if (where == QLatin1String("settings gender")) {
            m_context->preferences().setGender(Gender::female);
            path()->append(GenderDetailsPageLink {});
            QVERIFY(waitForRest());
        } else if (where == QLatin1String("analytics")) {
            // The goal's progress, with its range, shows once a weight is logged.
            WeightLog log { QUuid::createUuid(), Clock::current().now().addDays(-3), 120,
                MeasurementType::imperial };
            QVERIFY(!WeightLogActions::insert(m_context->store(), log));
            m_context->weightLogs()->performFetch();
            viewModel()->setTab(1);
        } else {
            path()->append(SetExerciseIntensityViewLink { .exercise = runNow() });
        }
        for (const QString &choice : std::as_const(choices)) {
            QAccessibleInterface *option = nullptr;
            QTRY_VERIFY2((option = read(choice)), qPrintable(choice));
            QCOMPARE(option->role(), QAccessible::RadioButton);
            QVERIFY2(
                option->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()),
                qPrintable(choice));
            QCOMPARE(option->state().checked, choice == chosen);
            QVERIFY2(option->state().focusable, qPrintable(choice));
        }

        // Tab round the screen: the group is one stop, at the chosen choice.
        QList<QQuickItem *> group;
        for (const QString &choice : std::as_const(choices))
            group << itemOf(read(choice));
        QQuickItem *stop = chosen.isEmpty() ? group.constFirst() : group.at(choices.indexOf(chosen));
        QStringList reached;
        QQuickItem *first = nullptr;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            if (!focused || focused == first)
                break;
            if (!first)
                first = focused;
            if (const qsizetype at = group.indexOf(focused); at >= 0)
                reached << choices.at(at);
        }
        QCOMPARE(reached, QStringList { choices.at(group.indexOf(stop)) });
        // The arrows move within the group and choose; Tab then leaves it.
        stop->forceActiveFocus(Qt::TabFocusReason);
        const qsizetype at = group.indexOf(stop);
        QTest::keyClick(m_window, at + 1 < group.size() ? Qt::Key_Down : Qt::Key_Up);
        QQuickItem *moved = group.at(at + 1 < group.size() ? at + 1 : at - 1);
        QTRY_VERIFY(moved->hasActiveFocus());
        QTRY_VERIFY(moved->property("selected").toBool());
        QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY(!group.contains(m_window->activeFocusItem()));
        QTest::keyClick(m_window, Qt::Key_Backtab);
        QTRY_COMPARE(m_window->activeFocusItem(), moved);
    }

    // The goal ruler's ring, reached by Tab, is the outermost thing the ruler draws: along
    // the ruler's very edge there is ring all round, no tick, band or line over it or past
    // it.
    void rulerRingIsDrawnWhole_data()
    {
        QTest::addColumn<bool>("onboarding");
        QTest::newRow("onboarding's goal weight") << true;
        QTest::newRow("the settings' goal weight") << false;
    }
    void rulerRingIsDrawnWhole()
    {
        QFETCH(bool, onboarding);
        if (onboarding)
            QVERIFY(onboardingShownAt(QStringLiteral("goalWeight")));
        else
            path()->append(UpdateGoalPageLink {});
        QQuickItem *ruler = nullptr;
        QTRY_VERIFY((ruler = rulerOnShow()));
        for (int i = 0; i < 10 && !ruler->hasActiveFocus(); ++i)
            QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY(ruler->hasActiveFocus());
        QVERIFY(waitForRest());
        const QImage frame = m_window->grabWindow();
        const qreal ratio = frame.devicePixelRatio();
        // The outermost pixels of the ruler; the ring's corners are round.
        const QRectF ring = FocusStops::sceneRectOf(ruler).adjusted(0.5, 0.5, -0.5, -0.5);
        QStringList missing;
        const auto check = [&](const QString &side, QPointF from, QPointF to) {
            int gaps = 0;
            for (int step = 0; step <= 100; ++step) {
                const QPointF at = from + (to - from) * step / 100.0;
                if (!FocusStops::ringColoured(frame.pixel(qFloor(at.x() * ratio), qFloor(at.y() * ratio))))
                    ++gaps;
            }
            if (gaps)
                missing << QStringLiteral("%1 of 101 points of its %2 side").arg(gaps).arg(side);
        };
        const qreal corner = 14;
        check(QStringLiteral("top"), { ring.left() + corner, ring.top() },
            { ring.right() - corner, ring.top() });
        check(QStringLiteral("bottom"), { ring.left() + corner, ring.bottom() },
            { ring.right() - corner, ring.bottom() });
        check(QStringLiteral("left"), { ring.left(), ring.top() + corner },
            { ring.left(), ring.bottom() - corner });
        check(QStringLiteral("right"), { ring.right(), ring.top() + corner },
            { ring.right(), ring.bottom() - corner });
        QVERIFY2(missing.isEmpty(),
            qPrintable(QStringLiteral("the ring misses ") + missing.join(QStringLiteral(", "))));
    }

    // After a weigh-in ended by the mouse, "Update your weight" has the focus back but
    // shows no keyboard look: neither its ring nor its darker colour.
    void noKeyboardLookAfterTheMouse_data()
    {
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("Save changes") << "saveChangesButton";
        QTest::newRow("the back button") << "backButton";
    }
    void noKeyboardLookAfterTheMouse()
    {
        QFETCH(QString, closeBy);
        viewModel()->setTab(1);
        QQuickItem *update = nullptr;
        QTRY_VERIFY((update = child("updateWeightButton")) && update->isVisible());
        // The colour the button is drawn in, before and after.
        const auto drawn = [update] {
            auto *background = update->property("background").value<QQuickItem *>();
            return background->childItems().constFirst()->property("color").value<QColor>().name();
        };
        const QString before = drawn();
        clickAt(update);
        QTRY_COMPARE(depth(), 2);
        if (closeBy == QLatin1String("saveChangesButton")) {
            // A pound more: a click on the row below the wheel's centre, then the save.
            QQuickItem *wheel = nullptr;
            QTRY_VERIFY((wheel = itemNamed(topPage(), QStringLiteral("lbWheel"))) && wheel->isVisible());
            const QPointF below = wheel->mapToScene(QPointF(wheel->width() / 2, wheel->height() / 2 + 40));
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, below.toPoint());
        }
        QQuickItem *close = nullptr;
        QTRY_VERIFY((close = itemNamed(topPage(), closeBy)) && close->isVisible());
        clickSettled(close);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(update->hasActiveFocus());
        QVERIFY(waitForRest());
        const QImage frame = m_window->grabWindow();
        QCOMPARE(FocusStops::ringPixels(frame), 0);
        QCOMPARE(drawn(), before);
    }
};

QTEST_MAIN(TestMainViewControls)
#include "tst_mainviewcontrols.moc"
