#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "ReaderWords.h"
#include "app/AppContext.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/HomePreviewData.h"
#include "model/SavedFood.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/CameraPermission.h"
#include "platform/Clock.h"
#include "progress/ProgressRoutes.h"
#include "store/SavedFoodActions.h"
#include "ui/RouteTable.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <tuple>

// Every focus stop a keyboard user meets in the real window, screen by screen (the tabs,
// every pushed page, the popups, sheets, menus and questions, the onboarding): each one
// shows the ring drawn whole around it, Tab reaches them in the order they are drawn, and
// Return presses every button as Space does. The popups opened and closed by the mouse
// again and again keep their rings for Tab.
class TestMainViewStops : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;
    QStringList m_findings;

    enum Screens { Tabs, PushedPages, Popups, Sheets, Onboarding };

    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    QQuickItem *shown(const char *name) const
    {
        QQuickItem *item = child(name);
        return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
    }
    // Waits for what opens or closes to come to rest (fades, the sheets' slides).
    void settle() { QVERIFY(waitForRest()); }

    // A text field shows that it has the keyboard by its caret and outline.
    static bool isTextField(const QQuickItem *item)
    {
        return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    }
    static bool isButton(const QQuickItem *item) { return item->inherits("QQuickAbstractButton"); }
    // A stop a user presses, whatever it is made of.
    static bool pressable(QQuickItem *item)
    {
        switch (QAccessible::Role(AccessibilityCheck::accessible(item, "role").toInt())) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::PageTab:
        case QAccessible::Link:
        case QAccessible::MenuItem:
            return true;
        default:
            return isButton(item);
        }
    }

    // Tab round the screen on show, from wherever the keyboard is, calling `atStop` at each
    // stop reached until the walk comes back to its first one.
    void round(const QString &screen, const std::function<void(QQuickItem *)> &atStop)
    {
        QQuickItem *first = nullptr;
        QQuickItem *before = focused();
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QQuickItem *stop = focused();
            if (!stop) {
                m_findings << screen + QStringLiteral(": Tab left the focus nowhere");
                return;
            }
            if (stop == first || (!first && stop == before))
                return;
            if (!first)
                first = stop;
            // On a screen without a control (the plan being worked out), Tab lands on an
            // item that is no stop: nothing around it takes Tab.
            bool isStop = false;
            for (QQuickItem *up = stop; up && !isStop; up = up->parentItem())
                isStop = up->activeFocusOnTab();
            if (isStop)
                atStop(stop);
        }
        m_findings << screen + QStringLiteral(": Tab never came round");
    }

    // Each stop of the screen shows its ring, whole, once the page has come to rest.
    void checkRings(const QString &screen)
    {
        round(screen, [&](QQuickItem *stop) {
            if (isTextField(stop))
                return;
            // A list's keyboard is on its current row.
            QQuickItem *ringed = stop;
            if (auto *row = stop->property("currentItem").value<QQuickItem *>();
                row && stop->inherits("QQuickItemView"))
                ringed = row;
            QString fault;
            QImage frame;
            const bool whole = QTest::qWaitFor(
                [&] {
                    frame = m_window->grabWindow();
                    fault = FocusStops::ringFault(frame, ringed);
                    return fault.isEmpty();
                },
                Deadline::ms(1000));
            if (!whole && qEnvironmentVariableIsSet("STOPS_SHOTS"))
                frame.save(QStringLiteral("%1/%2-%3.png")
                               .arg(qEnvironmentVariable("STOPS_SHOTS"),
                                   QString::fromLatin1(QTest::currentDataTag()))
                               .arg(m_findings.size()));
            if (!whole)
                m_findings << QStringLiteral("%1: %2: %3").arg(screen, FocusStops::nameOf(stop), fault);
        });
    }

    // Each button of the screen goes down under Return as under Space; Tab while Return is
    // still held moves on and lets it go without pressing it (so the walk changes nothing).
    void checkReturn(const QString &screen)
    {
        bool held = false;
        round(screen, [&](QQuickItem *stop) {
            if (held) {
                QTest::keyRelease(m_window, Qt::Key_Return);
                held = false;
            }
            if (isTextField(stop))
                return;
            if (!isButton(stop)) {
                if (pressable(stop))
                    m_findings
                        << QStringLiteral("%1: %2: not a button").arg(screen, FocusStops::nameOf(stop));
                return;
            }
            // A button that acts on the key's press instead of its release may be gone by now.
            const QString name = FocusStops::nameOf(stop);
            const QPointer<QQuickItem> button = stop;
            QTest::keyPress(m_window, Qt::Key_Return);
            held = true;
            if (!button || !button->property("pressed").toBool())
                m_findings << QStringLiteral("%1: %2: Return does not press it").arg(screen, name);
        });
        // The walk ends where it began: a screen of one stop has it still under the held
        // key, which is let go beside it so that the walk changes nothing.
        if (QQuickItem *pressed = focused(); held && pressed) {
            QQuickItem beside(pressed->parentItem());
            beside.forceActiveFocus();
            QTest::keyRelease(m_window, Qt::Key_Return);
            pressed->forceActiveFocus(Qt::TabFocusReason);
        }
    }

    // Whether the stop at `now`, reached by Tab from the one at `was`, is drawn before it:
    // above it, or on the same row (the middle of one within the height of the other) to
    // its left.
    static bool drawnBefore(const QRectF &was, const QRectF &now)
    {
        constexpr qreal slack = 1;
        const auto within = [](qreal y, const QRectF &rect) { return y > rect.top() && y < rect.bottom(); };
        if (within(now.center().y(), was) || within(was.center().y(), now))
            return now.left() < was.left() - slack;
        return now.top() < was.top() - slack;
    }

    // Tab walks the screen in the order it is drawn: each stop lies below the one before, or
    // beside it to its right; only the step from the last stop round to the first goes back
    // up. Each step compares the two stops where both are drawn once the second has the
    // keyboard, so a view that scrolls to bring it in moves both alike.
    void checkOrder(const QString &screen)
    {
        QPointer<QQuickItem> first;
        QPointer<QQuickItem> previous;
        QStringList back;
        const auto step = [&](QQuickItem *from, QQuickItem *to) {
            if (drawnBefore(FocusStops::sceneRectOf(from), FocusStops::sceneRectOf(to)))
                back << QStringLiteral("%1 after %2").arg(FocusStops::nameOf(to), FocusStops::nameOf(from));
        };
        round(screen, [&](QQuickItem *stop) {
            if (!first)
                first = stop;
            if (previous)
                step(previous, stop);
            previous = stop;
        });
        // The walk ended back on its first stop: the step round to it.
        if (first && previous && first != previous && focused() == first)
            step(previous, first);
        if (back.size() > 1)
            m_findings << QStringLiteral("%1: Tab goes back up %2 times: %3")
                              .arg(screen)
                              .arg(back.size())
                              .arg(back.join(QStringLiteral("; ")));
    }

    void storeSavedFood()
    {
        SavedFood saved = SavedFood::fromFood(mealNow(QStringLiteral("Oat porridge"), 320), false);
        SavedFoodActions::addSavedFood(m_context->store(), saved);
    }

    // Opens each screen of a kind as a user gets there, lets `check` walk it, and closes it.
    void visit(Screens screens, const std::function<void(const QString &)> &check)
    {
        switch (screens) {
        case Tabs:
            HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
            HomePreviewData::fillHealth(
                m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
            m_context->dailyLogs()->refreshHealthData();
            QTRY_VERIFY(child("exerciseRow"));
            settle();
            check(QStringLiteral("Home"));
            // The summary's second page, turned to as a user turns it (Right on a card), and
            // back: its cards are stops only while it is on show.
            for (const auto &[key, card, name] :
                { std::tuple(Qt::Key_Right, "caloriesCard", "Home, steps and exercise"),
                    std::tuple(Qt::Key_Left, "stepsCard", "") }) {
                QTRY_VERIFY(child(card));
                child(card)->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, key);
                QTRY_VERIFY(focused() != child(card));
                settle();
                if (*name)
                    check(QString::fromLatin1(name));
            }
            for (const int tab : { 1, 2 }) {
                viewModel()->setTab(tab);
                settle();
                check(tab == 1 ? QStringLiteral("Analytics") : QStringLiteral("Settings"));
            }
            break;
        case PushedPages:
            storeSavedFood();
            for (const RouteValue &route : m_context->routes().samples()) {
                path()->append(route);
                QTRY_COMPARE(depth(), 2);
                settle();
                check(QString::fromLatin1(route.kind()));
                path()->popTop();
                QTRY_COMPARE(depth(), 1);
            }
            break;
        case Popups: {
            clickAt(child("logButton"));
            QTRY_VERIFY(shown("popupCard_scan"));
            settle();
            check(QStringLiteral("log-food popup"));
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!m_context->camera().showPopup());

            m_context->streak()->setShowPopup(true);
            settle();
            check(QStringLiteral("streak popup"));
            m_context->streak()->setShowPopup(false);

            auto *deletion = mainView()->property("deleteAccount").value<QObject *>();
            deletion->setProperty("showingOverlay", true);
            settle();
            check(QStringLiteral("delete-account question"));
            deletion->setProperty("showingOverlay", false);

            viewModel()->setShowingUpdateAlert(true);
            settle();
            check(QStringLiteral("new-version alert"));
            viewModel()->setShowingUpdateAlert(false);
            settle();

            path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
            QTRY_COMPARE(depth(), 2);
            auto *menuButton = topPage()->findChild<QQuickItem *>(QStringLiteral("menuButton"));
            menuButton->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
            QTRY_VERIFY(shown("deleteFoodItem"));
            settle();
            check(QStringLiteral("food menu"));
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!shown("deleteFoodItem"));
            path()->popTop();
            QTRY_COMPARE(depth(), 1);
            break;
        }
        case Sheets: {
            m_context->camera().setOpen(true);
            QTRY_VERIFY(shown("scanNowButton"));
            settle();
            check(QStringLiteral("scanning tips"));
            clickAt(shown("scanNowButton"));
            QTRY_VERIFY(shown("deniedGalleryButton"));
            settle();
            check(QStringLiteral("camera sheet"));
            clickAt(shown("deniedGalleryButton"));
            QTRY_VERIFY(shown("fileList"));
            settle();
            check(QStringLiteral("photo chooser"));
            clickAt(shown("chooserCancelButton"));
            QTRY_VERIFY(!shown("fileList"));
            m_context->camera().setOpen(false);
            QTRY_VERIFY(!shown("deniedGalleryButton"));

            path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
            QTRY_COMPARE(depth(), 2);
            clickAt(topPage()->findChild<QQuickItem *>(QStringLiteral("shareButton")));
            QTRY_VERIFY(shown("share_native"));
            settle();
            check(QStringLiteral("share sheet"));
            clickAt(shown("share_native"));
            QTRY_VERIFY(shown("fileNameField"));
            settle();
            check(QStringLiteral("save chooser"));
            clickAt(shown("chooserCancelButton"));
            QTRY_VERIFY(!shown("fileNameField"));
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!shown("share_native"));
            path()->popTop();
            QTRY_COMPARE(depth(), 1);

            viewModel()->setTab(2);
            QTRY_VERIFY(shown("howToAddButton"));
            shown("howToAddButton")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
            QTRY_VERIFY(shown("widgetInfoSheet"));
            settle();
            check(QStringLiteral("add-widget sheet"));
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!shown("widgetInfoSheet"));

            shown("adjustGoalsRow")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
            QTRY_COMPARE(depth(), 2);
            QQuickItem *generate = nullptr;
            QTRY_VERIFY((generate = shown("autoGenerateButton")));
            generate->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
            QQuickItem *questionnaire = nullptr;
            QTRY_VERIFY((questionnaire = shown("questionnaire")));
            auto *steps = questionnaire->property("viewModel").value<QObject *>();
            for (int step = 0; step < 8; ++step) {
                settle();
                check(QStringLiteral("questionnaire, step %1").arg(step + 1));
                if (steps->property("isLastPage").toBool())
                    break;
                QMetaObject::invokeMethod(steps, "next");
            }
            QTest::keyClick(m_window, Qt::Key_Escape); // back to the first step, then out
            for (int step = 0; step < 8 && shown("questionnaire"); ++step)
                QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!shown("questionnaire"));
            break;
        }
        case Onboarding: {
            closeMainWindow();
            openMainWindow(true, true, {}, false);
            auto *content = m_window->property("container").value<QQuickItem *>();
            OnboardingViewModel *vm = nullptr;
            QTRY_VERIFY((vm = content->property("content")
                                  .value<QQuickItem *>()
                                  ->property("viewModel")
                                  .value<OnboardingViewModel *>()));
            QTRY_VERIFY_WITH_TIMEOUT(!vm->loading(), 8000);
            for (int step = 0; step < 40 && vm->pageName() != QLatin1String("signUp"); ++step) {
                const QString page = vm->pageName();
                settle();
                check(QStringLiteral("onboarding ") + page);
                vm->nextPage();
                QCOMPARE_NE(vm->pageName(), page);
            }
            break;
        }
        }
    }

    static void screens()
    {
        QTest::addColumn<int>("screens");
        QTest::addColumn<QSize>("size");
        const std::pair<const char *, Screens> kinds[] = { { "the tabs", Tabs },
            { "every pushed page", PushedPages }, { "popups, menu and questions", Popups },
            { "sheets and choosers", Sheets }, { "onboarding", Onboarding } };
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s, smallest window", name) << int(kind) << QSize(360, 640);
            QTest::addRow("%s, large window", name) << int(kind) << QSize(1200, 950);
        }
    }
    // Every finding of the walk, each on its own line of the log.
    void report()
    {
        for (const QString &finding : std::as_const(m_findings))
            qWarning().noquote() << finding;
        QVERIFY2(m_findings.isEmpty(), qPrintable(QStringLiteral("%1 findings").arg(m_findings.size())));
    }
    void resizeTo(QSize size)
    {
        if (m_window->size() == size)
            return;
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        settle();
    }

    enum Popup { LogFood, CameraSheet, DeleteQuestion, PhotoChooser };

    // Opens the popup with the mouse as a user does, from where it is opened.
    void openByMouse(Popup popup)
    {
        switch (popup) {
        case LogFood:
            clickAt(child("logButton"));
            QTRY_VERIFY(shown("popupCard_scan"));
            break;
        case DeleteQuestion: {
            QQuickItem *row = nullptr;
            QTRY_VERIFY((row = shown("deleteAccountRow")));
            // The row lies at the foot of the settings: the mouse's wheel brings it up.
            for (int turn = 0; turn < 40 && !reachable(row); ++turn) {
                const QPointF at(m_window->width() / 2.0, m_window->height() / 2.0);
                QWheelEvent wheel(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
                wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
                QCoreApplication::sendEvent(m_window, &wheel);
                settle();
            }
            QTRY_VERIFY(reachable(row));
            clickAt(row);
            QTRY_VERIFY(shown("cancelButton"));
            break;
        }
        case CameraSheet:
        case PhotoChooser:
            clickAt(child("logButton"));
            QTRY_VERIFY(shown("popupCard_scan"));
            settle();
            clickAt(shown("popupCard_scan"));
            QTRY_VERIFY(shown("deniedGalleryButton"));
            // A new user meets the scanning tips over the sheet first.
            if (QQuickItem *scanNow = shown("scanNowButton")) {
                clickAt(scanNow);
                QTRY_VERIFY(!shown("scanNowButton"));
            }
            if (popup == PhotoChooser) {
                clickAt(shown("deniedGalleryButton"));
                QTRY_VERIFY(shown("fileList"));
            }
            break;
        }
        settle();
    }
    // Closes it with the mouse: the backdrop, Cancel or the close button.
    void closeByMouse(Popup popup)
    {
        switch (popup) {
        case LogFood:
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(m_window->width() / 2, 40));
            QTRY_VERIFY(!m_context->camera().showPopup());
            break;
        case DeleteQuestion:
            clickAt(shown("cancelButton"));
            QTRY_VERIFY(!shown("cancelButton"));
            break;
        case PhotoChooser:
            clickAt(shown("chooserCancelButton"));
            QTRY_VERIFY(!shown("fileList"));
            settle();
            [[fallthrough]];
        case CameraSheet:
            clickAt(shown("closeButton"));
            QTRY_VERIFY(!m_context->camera().open());
            break;
        }
        settle();
    }

private slots:
    void init()
    {
        m_findings.clear();
        openMainWindow(true);
        m_context->captureServices().permission = &m_noCamera;
    }
    void cleanup() { closeMainWindow(); }

    // Opened and closed by the mouse, twice, with or without a key pressed before: opened
    // by a click, the popup shows no ring; after Tab, each control Tab reaches in it shows
    // its ring whole, every time (the delete-account "Delete" among them).
    void ringsFollowTabInEveryPopupEveryTime_data()
    {
        QTest::addColumn<int>("popup");
        QTest::addColumn<bool>("keyFirst");
        const std::pair<const char *, Popup> popups[]
            = { { "log-food popup", LogFood }, { "camera sheet", CameraSheet },
                  { "delete-account question", DeleteQuestion }, { "photo chooser", PhotoChooser } };
        for (const auto &[name, popup] : popups) {
            QTest::addRow("%s, mouse only", name) << int(popup) << false;
            QTest::addRow("%s, a key pressed first", name) << int(popup) << true;
        }
    }
    void ringsFollowTabInEveryPopupEveryTime()
    {
        QFETCH(int, popup);
        QFETCH(bool, keyFirst);
        // A picture in the folder the photo chooser opens on, so it has a first row.
        QTemporaryDir home;
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
        QImage meal(120, 80, QImage::Format_RGB32);
        meal.fill(Qt::darkGreen);
        QVERIFY(meal.save(home.filePath(QStringLiteral("Pictures/meal.png"))));
        if (popup == DeleteQuestion)
            viewModel()->setTab(2);
        settle();

        for (int time = 1; time <= 2; ++time) {
            const QString when = QStringLiteral("opened the %1 time: ").arg(time == 1 ? "first" : "second");
            if (keyFirst)
                QTest::keyClick(m_window, Qt::Key_Tab);
            openByMouse(Popup(popup));
            if (QTest::currentTestFailed())
                return;
            const int ringPixels = FocusStops::ringPixels(m_window->grabWindow());
            QVERIFY2(ringPixels == 0,
                qPrintable(when
                    + QStringLiteral("%1 pixels of a ring before any key, the focus on ").arg(ringPixels)
                    + FocusStops::nameOf(focused())));
            QQuickItem *first = nullptr;
            for (int i = 0; i < 12; ++i) {
                QTest::keyClick(m_window, Qt::Key_Tab);
                QQuickItem *stop = focused();
                if (stop == first)
                    break;
                if (!first)
                    first = stop;
                QQuickItem *ringed = stop;
                if (auto *row = stop->property("currentItem").value<QQuickItem *>();
                    row && stop->inherits("QQuickItemView"))
                    ringed = row;
                QString fault;
                const bool whole = QTest::qWaitFor(
                    [&] {
                        fault = FocusStops::ringFault(m_window->grabWindow(), ringed);
                        return fault.isEmpty();
                    },
                    Deadline::ms(1000));
                QVERIFY2(whole, qPrintable(when + FocusStops::nameOf(stop) + QStringLiteral(": ") + fault));
            }
            closeByMouse(Popup(popup));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Return on a button does what a click does: the Analytics page's three buttons open
    // their pages, the week picker picks, and the weight page's "Revert" and "Done" act.
    void returnDoesWhatAClickDoes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Update your weight") << "updateWeightButton";
        QTest::newRow("the goal's Update") << "updateGoalButton";
        QTest::newRow("the BMI's ?") << "bmiInfoButton";
        QTest::newRow("a week of the nutrition chart") << "Last week";
        QTest::newRow("the weight page's Revert") << "revertButton";
        QTest::newRow("the weight page's Done") << "doneButton";
    }
    void returnDoesWhatAClickDoes()
    {
        QFETCH(QString, button);
        const auto pressReturn = [&](QQuickItem *control) {
            QVERIFY(control);
            control->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(control->hasActiveFocus());
            QTest::keyClick(m_window, Qt::Key_Return);
        };
        if (button == QLatin1String("revertButton") || button == QLatin1String("doneButton")) {
            qint64 submitted = -1;
            path()->append(LogWeightPageLink {
                .existing = 150, .onSubmit = [&](qint64 weight) { submitted = weight; } });
            QTRY_COMPARE(depth(), 2);
            QQuickItem *field = nullptr;
            QTRY_VERIFY((field = itemNamed(topPage(), QStringLiteral("weightField"))));
            clickAt(field);
            typeText(QStringLiteral("4"));
            QTRY_COMPARE(topPage()->property("value").toInt(), 1504);
            // Tab goes from the field to "Revert", then to "Done".
            QQuickItem *target = itemNamed(topPage(), button);
            // The two buttons fade in as the field takes the keyboard: Tab reaches them once shown.
            QVERIFY(target);
            QTRY_VERIFY(target->isVisible());
            for (int i = 0; i < 3 && focused() != target; ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(focused(), target);
            QTest::keyClick(m_window, Qt::Key_Return);
            if (button == QLatin1String("doneButton")) {
                QTRY_COMPARE(submitted, qint64(1504));
            } else {
                QTRY_COMPARE(topPage()->property("value").toInt(), 150);
                QCOMPARE(submitted, qint64(-1));
            }
            return;
        }
        viewModel()->setTab(1);
        QTRY_VERIFY(shown("updateWeightButton"));
        if (button == QLatin1String("Last week")) {
            QQuickItem *week = nullptr;
            QTRY_VERIFY((week = shownItemNamed(m_window->contentItem(), button)));
            QVERIFY(!week->property("chosen").toBool());
            pressReturn(week);
            QTRY_VERIFY(week->property("chosen").toBool());
            return;
        }
        pressReturn(shown(qPrintable(button)));
        QTRY_COMPARE(depth(), 2);
    }

    void everyStopShowsItsRingWhole_data() { screens(); }
    void everyStopShowsItsRingWhole()
    {
        QFETCH(int, screens);
        QFETCH(QSize, size);
        resizeTo(size);
        visit(Screens(screens), [&](const QString &screen) {
            resizeTo(size);
            checkRings(screen);
        });
        report();
    }

    // The keyboard reads each screen as the eye does, top to bottom (on the food page "Share"
    // comes before the ingredient cards drawn below it).
    void tabOrderFollowsWhatIsDrawn_data() { screens(); }
    void tabOrderFollowsWhatIsDrawn()
    {
        QFETCH(int, screens);
        QFETCH(QSize, size);
        resizeTo(size);
        visit(Screens(screens), [&](const QString &screen) {
            resizeTo(size);
            checkOrder(screen);
        });
        report();
    }

    // Every text drawn on each screen is read by a screen reader: by its own node (a
    // heading, a static text) or by the control, dialog or chart that holds it.
    void everyTextIsRead_data() { screens(); }
    void everyTextIsRead()
    {
        QFETCH(int, screens);
        QFETCH(QSize, size);
        resizeTo(size);
        visit(Screens(screens), [&](const QString &screen) {
            resizeTo(size);
            const QStringList unread = ReaderWords::unreadTexts(m_window, m_window->contentItem());
            for (const QString &text : unread)
                m_findings << screen + QStringLiteral(": ") + text;
        });
        report();
    }

    void returnPressesEveryButton_data() { screens(); }
    void returnPressesEveryButton()
    {
        QFETCH(int, screens);
        QFETCH(QSize, size);
        resizeTo(size);
        visit(Screens(screens), [&](const QString &screen) {
            resizeTo(size);
            checkReturn(screen);
        });
        report();
    }
};

QTEST_MAIN(TestMainViewStops)
#include "tst_mainviewstops.moc"
