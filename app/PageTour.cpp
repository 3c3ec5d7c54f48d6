#include "app/PageTour.h"

#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "app/ContainerViewModel.h"
#include "app/DrawCheck.h"
#include "app/MainViewModel.h"
#include "app/PageTourInput.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/StillImageCamera.h"
#include "food/SetLogViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomePreviewData.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "progress/ProgressSamples.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/FoodImageUtil.h"
#include "ui/PageEnvironment.h"
#include "ui/RouteTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {
class Tour
{
public:
    Tour(QQmlApplicationEngine &engine, AppContext &context, QString folder)
        : m_context(context)
        , m_folder(std::move(folder))
        , m_window(qobject_cast<QQuickWindow *>(engine.rootObjects().value(0)))
    {
        if (!m_folder.isEmpty())
            QDir().mkpath(m_folder);
    }

    bool run()
    {
        if (!m_window)
            return fail(QStringLiteral("no window"));
        // BRIVO_TOUR_SIZE=360x640 walks the pages in a small window.
        const QStringList size = qEnvironmentVariable("BRIVO_TOUR_SIZE").split(QLatin1Char('x'));
        if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
            m_window->resize(size[0].toInt(), size[1].toInt());
        settle();
        if (!expectScreen(ContainerViewModel::Onboarding))
            return false;
        if (!walkOnboarding(QStringLiteral("01"), QStringLiteral("Lose weight")))
            return false;
        settle();
        MainViewModel *vm = mainViewModel();
        if (!vm)
            return fail(QStringLiteral("no main view model"));
        if (vm->showingUpdateAlert()) {
            shoot(QStringLiteral("03-NewVersionAlert"));
            vm->setShowingUpdateAlert(false);
            settle();
        }
        if (m_folder.isEmpty())
            mainView()->setProperty("animated", false);
        // A day with foods, exercises, a card in analysis and failed ones.
        HomePreviewData::fill(m_context.store(), *m_context.pendingLogs(), Clock::current().now());
        settle();
        shoot(QStringLiteral("03-HomePage"));
        // The steps card has shown its connect cover; now a week of steps and a workout.
        HomePreviewData::fillHealth(
            m_context.healthStore(), Clock::current().now(), Clock::current().timeZone());
        m_context.dailyLogs()->refreshHealthData();
        // The card sits on the home pager's second page.
        QObject *home = mainView()->findChild<QObject *>(QStringLiteral("stepsAndExerciseTab"));
        while (home && !home->property("currentPage").isValid())
            home = home->parent();
        if (home)
            home->setProperty("currentPage", 1);
        settle();
        shoot(QStringLiteral("03-HomePage-steps"));
        if (home)
            home->setProperty("currentPage", 0);
        vm->setTab(1);
        settle();
        shoot(QStringLiteral("04-InfoPage"));
        if (!progressStates())
            return false;
        vm->setTab(2);
        settle();
        shoot(QStringLiteral("05-ProfilePage"));
        // The overlays built on first use, each shown once.
        if (!showOverlay(QStringLiteral("05-DeleteAccountOverlay"),
                mainView()->property("deleteAccount").value<QObject *>(), "showingOverlay"))
            return false;
        vm->setTab(0);
        if (!showOverlay(QStringLiteral("05-StreakPopup"), m_context.streak(), "showPopup"))
            return false;

        CameraOpenStatusViewModel &camera = m_context.camera();
        tap(QPointF(m_window->width() - 60, m_window->height() - 42)); // the log button
        if (!waitFor([&] { return camera.showPopup(); }))
            return fail(QStringLiteral("the log button did not open the popup"));
        settle();
        shoot(QStringLiteral("06-LogFoodPopup"));
        camera.setShowPopup(false);
        camera.setOpen(true); // this machine's own camera, or the no-camera state
        settle();
        shoot(QStringLiteral("07-CameraView"));
        camera.setOpen(false);
        settle();
        {
            // Every mode over a still camera, with the tips a new user sees.
            ScopedStillCamera still(m_context.captureServices(), ScopedStillCamera::samplePicture());
            const std::pair<CameraOption, QString> modes[] = { { CameraOption::scan, QStringLiteral("scan") },
                { CameraOption::barcode, QStringLiteral("barcode") },
                { CameraOption::label, QStringLiteral("label") },
                { CameraOption::gallery, QStringLiteral("gallery") } };
            for (const auto &[option, name] : modes) {
                camera.setInitialOption(option);
                camera.setOpen(true);
                settle();
                shoot(QStringLiteral("07-camera-") + name);
                camera.setOpen(false);
                settle();
            }
        }
        camera.setShowLogWithText(true);
        settle();
        if (stackDepth() != 2)
            return fail(QStringLiteral("the description page was not pushed (depth %1)").arg(stackDepth()));
        shoot(QStringLiteral("08-LogWithTextPage"));
        camera.setShowLogWithText(false);
        settle();

        int step = 10;
        for (const RouteValue &route : m_context.routes().samples()) {
            const QString kind = QString::fromLatin1(route.kind());
            const bool vibrates = m_context.routes().page(route, m_context.pageEnvironment())->vibrates;
            const int tapsBefore = Haptics::shared().count();
            vm->pathModel()->append(route);
            settle();
            if ((Haptics::shared().count() - tapsBefore == 1) != vibrates)
                return fail(QStringLiteral("route %1 gave the wrong haptic").arg(kind));
            if (stackDepth() != 2)
                return fail(QStringLiteral("route %1 did not open its page").arg(kind));
            shoot(QStringLiteral("%1-%2").arg(step++).arg(pageName(route)));
            if (!shareSheetStates(step))
                return false;
            // The edge swipe and the mouse's back button, in turn.
            static const char *const ways[] = { "the back swipe", "the back button" };
            const int way = step % 2;
            goBack(way);
            if (stackDepth() != 1 || vm->pathModel()->count() != 0)
                return fail(QStringLiteral("%1 did not close %2").arg(QLatin1String(ways[way]), kind));
        }
        // At the root the back button does nothing: the main view stays.
        goBack(1);
        if (stackDepth() != 1 || screen() != ContainerViewModel::Main)
            return fail(QStringLiteral("the back button went beyond the root"));

        // With the account deleted, the user meets the onboarding again: this time the other
        // page list, and the sign-up page of the root view after it.
        const std::optional<Segment> walked = m_context.preferences().segment();
        m_context.preferences().setSegment(
            walked == Segment::original ? Segment::testLonger : Segment::original);
        AccountDeletion *deletion = m_context.accountDeletion();
        deletion->start();
        if (!waitFor([&] { return !deletion->running(); }) || deletion->failed())
            return fail(QStringLiteral("deleting the account failed: %1").arg(deletion->errorMessage()));
        if (!expectScreen(ContainerViewModel::Onboarding))
            return false;
        settle();
        if (!walkOnboarding(QStringLiteral("02"), QStringLiteral("Maintain")))
            return false;
        settle();

        return true;
    }

    // What went wrong, each on a line of its own that names where: the step that did not
    // show what it should, then every control without a name and every text or control not
    // drawn where a user sees and reaches it, with the page it was found on.
    QStringList findings() const
    {
        QStringList lines = m_failures;
        for (const Finding &finding : m_unnamed)
            lines << QStringLiteral("on %1: a control without an accessible name: %2")
                         .arg(finding.page, finding.what);
        for (const Finding &finding : m_misdrawn)
            lines << QStringLiteral("on %1: %2").arg(finding.page, finding.what);
        return lines;
    }

private:
    // On a page that shares its food: the share sheet without and with a photo, each
    // closed again with Escape.
    bool shareSheetStates(int &step)
    {
        QObject *stack = mainView() ? mainView()->property("stack").value<QObject *>() : nullptr;
        QQuickItem *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        auto *food = page ? page->property("viewModel").value<SetLogViewModel *>() : nullptr;
        if (!food || !page->property("sharePreview").isValid())
            return true;
        for (const bool withPhoto : { false, true }) {
            food->share();
            QVariantMap preview = food->sharePreview();
            if (withPhoto) {
                const std::optional<QString> photo = FoodImageUtil::saveImage(
                    ScopedStillCamera::samplePicture(), QStringLiteral("tour-share"));
                if (!photo)
                    return fail(QStringLiteral("the sample photo could not be saved"));
                preview.insert(QStringLiteral("image"), *photo);
            }
            page->setProperty("sharePreview", preview);
            settle();
            if (!food->showingShareSheet())
                return fail(QStringLiteral("the share button did not open the share sheet"));
            shoot(QStringLiteral("%1-ShareSheet%2")
                      .arg(step++)
                      .arg(withPhoto ? QStringLiteral("-photo") : QString()));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window, &press);
            QCoreApplication::sendEvent(m_window, &release);
            settle();
            if (food->showingShareSheet())
                return fail(QStringLiteral("Escape did not close the share sheet"));
        }
        return true;
    }

    // The progress tab with one weight entry, then with five years of them in each of
    // the chart's ranges.
    bool progressStates()
    {
        QObject *weights = mainView()->property("weightLogs").value<QObject *>();
        if (!weights)
            return fail(QStringLiteral("no weight logs model"));
        ProgressSamples::addOneWeight(m_context.store(), Clock::currentDateTime());
        settle();
        if (!weights->property("hasLogs").toBool())
            return fail(QStringLiteral("the progress tab did not follow a new weight entry"));
        shoot(QStringLiteral("04-analytics-one-weight"));
        ProgressSamples::addFiveYears(m_context.store(), Clock::currentDateTime());
        settle();
        shoot(QStringLiteral("04-analytics-five-years"));
        for (int days : { 180, 365, 10000, 90 }) {
            weights->setProperty("weightDays", days);
            settle();
            if (weights->property("weightDays").toInt() != days)
                return fail(QStringLiteral("the weight chart did not take the range of %1 days").arg(days));
            shoot(QStringLiteral("04-analytics-%1-days").arg(days));
        }
        return true;
    }

    OnboardingViewModel *onboarding() const
    {
        QQuickItem *content = container() ? container()->property("content").value<QQuickItem *>() : nullptr;
        return content ? content->property("viewModel").value<OnboardingViewModel *>() : nullptr;
    }

    // Answers what a page asks as a user would, taps Next near the bottom centre, and so
    // walks the whole page list; signs up with Google on the last page.
    bool walkOnboarding(const QString &prefix, const QString &goal)
    {
        OnboardingViewModel *vm = onboarding();
        if (!vm || !waitFor([&] { return !vm->loading(); }, 8000))
            return fail(QStringLiteral("the onboarding page list did not arrive"));
        settle();
        for (int step = 0; step < 40; ++step) {
            const QString page = vm->pageName();
            shoot(QStringLiteral("%1-%2-%3").arg(prefix).arg(step, 2, 10, QLatin1Char('0')).arg(page));
            if (page == QLatin1String("signUp")) {
                if (!click(QStringLiteral("Sign in with Google")))
                    return fail(QStringLiteral("no Google sign-in button on the sign-up page"));
                if (!waitFor([&] { return screen() == ContainerViewModel::Main; }))
                    return fail(QStringLiteral("signing up did not open the main view"));
                return true;
            }
            const int before = vm->pageIndex();
            if (!answer(vm, page, goal))
                return false;
            if (page == QLatin1String("trusted") && !waitFor([&] { return vm->canContinue(); }))
                return fail(QStringLiteral("the rating request did not open Next"));
            settle();
            if (page == QLatin1String("notifications"))
                vm->notificationTap(0.75, 0.8);
            else if (page != QLatin1String("loading"))
                tap(QPointF(m_window->width() / 2.0, m_window->height() - 45)); // Next
            if (!waitFor([&] { return vm->pageIndex() != before; },
                    page == QLatin1String("loading") ? 16000 : 5000))
                return fail(QStringLiteral("the onboarding stayed on %1").arg(page));
            settle();
        }
        return fail(QStringLiteral("the onboarding did not reach the sign-up page"));
    }

    // Answers the question of an onboarding page through its own controls, as a mouse
    // user would: a click on an option, a turn of a wheel by the mouse wheel, a drag of a
    // wheel or of the ruler. What reached the answers is checked.
    bool answer(OnboardingViewModel *vm, const QString &page, const QString &goal)
    {
        const auto choose = [&](const QString &option, const std::function<QString()> &answer) {
            if (!click(option))
                return fail(QStringLiteral("no option \"%1\" to click on %2").arg(option, page));
            if (answer() != option)
                return fail(QStringLiteral("clicking \"%1\" on %2 gave \"%3\"").arg(option, page, answer()));
            return true;
        };
        if (page == QLatin1String("gender"))
            return choose(QStringLiteral("Female"), [&] { return vm->genderText(); });
        if (page == QLatin1String("workouts"))
            return choose(QStringLiteral("3-5"), [&] { return vm->workoutAmountText(); });
        if (page == QLatin1String("otherCalorieTrackingApps"))
            return choose(QStringLiteral("No"), [&] { return vm->otherAppOptionText(); });
        if (page == QLatin1String("goalType"))
            return choose(goal, [&] { return vm->goalTypeText(); });
        if (page == QLatin1String("reasonNotToReachGoal"))
            return choose(QStringLiteral("Busy schedule"), [&] { return vm->reasonText(); });
        if (page == QLatin1String("specificDiet"))
            return choose(QStringLiteral("Classic"), [&] { return vm->specificDietText(); });
        if (page == QLatin1String("accomplish"))
            return choose(QStringLiteral("Boost my energy and mood"), [&] { return vm->targetText(); });
        if (page == QLatin1String("birthday")) {
            QQuickItem *year = control(QStringLiteral("Year"));
            for (int notch = 0; year && vm->year() != 1990 && notch < 200; ++notch)
                turnWheel(year, vm->year() > 1990 ? 120 : -120);
            if (vm->year() != 1990)
                return fail(QStringLiteral("turning the year wheel to 1990 gave %1").arg(vm->year()));
            return true;
        }
        if (page == QLatin1String("heightWeight")) {
            QQuickItem *pounds = control(QStringLiteral("Pounds"));
            QQuickItem *inches = control(QStringLiteral("Inches"));
            if (!pounds || !inches)
                return fail(QStringLiteral("no pounds or inches wheel on %1").arg(page));
            const int weight = vm->weight();
            for (int notch = 0; notch < 10; ++notch)
                turnWheel(pounds, -120);
            if (vm->weight() != weight + 10)
                return fail(QStringLiteral("ten notches on the pounds wheel gave %1 lb").arg(vm->weight()));
            // One row up: the wheel shows five rows.
            const int inch = vm->heightWeightPicks().value(QStringLiteral("inch")).toInt();
            const QPointF centre = inches->mapToScene(QPointF(inches->width() / 2, inches->height() / 2));
            drag(centre, centre - QPointF(0, inches->height() / 5));
            if (vm->heightWeightPicks().value(QStringLiteral("inch")).toInt() != inch + 1)
                return fail(QStringLiteral("dragging the inches wheel by one row gave %1 in from %2 in")
                                .arg(vm->heightWeightPicks().value(QStringLiteral("inch")).toInt())
                                .arg(inch));
            return true;
        }
        if (page == QLatin1String("goalWeight")) {
            QQuickItem *ruler = control(QStringLiteral("Goal weight"));
            if (!ruler)
                return fail(QStringLiteral("no ruler on %1").arg(page));
            const int offset = vm->goalOffset();
            const QPointF at = ruler->mapToScene(QPointF(ruler->width() / 2, 25));
            drag(at, at + QPointF(50, 0));
            if (vm->goalOffset() != offset - 5)
                return fail(QStringLiteral("dragging the ruler 50 points gave an offset of %1 from %2")
                                .arg(vm->goalOffset())
                                .arg(offset));
        }
        return true;
    }

    // The visible control on the window that a screen reader calls name.
    QQuickItem *control(const QString &name) const { return findControl(m_window->contentItem(), name); }
    static QQuickItem *findControl(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->activeFocusOnTab() || item->inherits("QQuickAbstractButton")) {
            if (QQmlContext *context = qmlContext(item)) {
                QQmlExpression expression(context, item, QStringLiteral("Accessible.name"));
                if (expression.evaluate().toString() == name && !expression.hasError())
                    return item;
            }
        }
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findControl(child, name))
                return found;
        }
        return nullptr;
    }
    bool click(const QString &name)
    {
        QQuickItem *item = control(name);
        if (!item)
            return false;
        tap(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
        return true;
    }
    bool fail(const QString &why)
    {
        m_failures << QStringLiteral("the tour stopped: ") + why;
        return false;
    }

    bool waitFor(const std::function<bool()> &condition, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            pump();
        }
        return true;
    }
    // Runs the event loop for a few milliseconds, sleeping while nothing comes: the loop
    // returns at once when nothing is pending, and calling it over and over kept a CPU
    // busy for the whole walk.
    static void pump()
    {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Lets bindings, loaders, fades and stack transitions finish (longer when the
    // pictures are kept, so that they show the end of every animation).
    void settle()
    {
        QDeadlineTimer least(m_folder.isEmpty() ? 40 : 450);
        QDeadlineTimer most(3000);
        while (!most.hasExpired() && (!least.hasExpired() || stackBusy() || fading()))
            pump();
    }
    // The screen that was just switched to is still fading in.
    bool fading() const
    {
        QQuickItem *content = container() ? container()->property("content").value<QQuickItem *>() : nullptr;
        return content && content->opacity() < 1.0;
    }
    bool stackBusy() const
    {
        QObject *stack = mainView() ? mainView()->property("stack").value<QObject *>() : nullptr;
        return stack && stack->property("busy").toBool();
    }

    QQuickItem *container() const { return m_window->property("container").value<QQuickItem *>(); }
    int screen() const { return container() ? container()->property("screen").toInt() : -1; }
    bool expectScreen(ContainerViewModel::Screen expected)
    {
        if (waitFor([&] { return screen() == expected; }))
            return true;
        return fail(QStringLiteral("screen %1 instead of %2").arg(screen()).arg(int(expected)));
    }
    QQuickItem *mainView() const
    {
        return container() ? container()->property("content").value<QQuickItem *>() : nullptr;
    }
    MainViewModel *mainViewModel() const
    {
        return mainView() ? mainView()->property("viewModel").value<MainViewModel *>() : nullptr;
    }
    int stackDepth() const
    {
        QObject *stack = mainView() ? mainView()->property("stack").value<QObject *>() : nullptr;
        return stack ? stack->property("depth").toInt() : -1;
    }

    // Turns flag on model on, looks at the screen, and turns it off again.
    bool showOverlay(const QString &name, QObject *model, const char *flag)
    {
        if (!model)
            return fail(QStringLiteral("no model for %1").arg(name));
        model->setProperty(flag, true);
        settle();
        shoot(name);
        model->setProperty(flag, false);
        settle();
        return true;
    }

    void tap(QPointF at) { m_pointer.tap(at); }
    void turnWheel(QQuickItem *item, int angle) { m_pointer.turnWheel(item, angle); }
    void drag(QPointF from, QPointF to) { m_pointer.drag(from, to); }
    // The edge swipe (way 0) or the mouse's back button.
    void goBack(int way)
    {
        if (way == 0)
            m_pointer.swipeBack();
        else
            m_pointer.pressBack();
        settle();
    }

    // The name of the page's QML file, which names its picture.
    QString pageName(const RouteValue &route) const
    {
        const auto page = m_context.routes().page(route, m_context.pageEnvironment());
        return page ? QFileInfo(page->component.path()).completeBaseName()
                    : QString::fromLatin1(route.kind());
    }

    // Looks at the screen as it is: every control on it must have a name a screen reader
    // can say, every text and control must be drawn where a user sees and reaches it, and
    // with a folder the picture is kept.
    void shoot(const QString &name)
    {
        // Each is noted once, on the first page it is met on.
        const auto note = [&name](QList<Finding> &found, const QString &what) {
            const bool known = std::any_of(found.cbegin(), found.cend(),
                [&what](const Finding &finding) { return finding.what == what; });
            if (!known)
                found.append({ name, what });
        };
        for (const QString &control : AccessibilityCheck::unnamedControls(m_window->contentItem()))
            note(m_unnamed, control);
        // What is drawn: texts with a size, inside the window; controls a click reaches.
        for (const QString &problem : DrawCheck::problems(m_window))
            note(m_misdrawn, problem);
        if (m_folder.isEmpty())
            return;
        const QImage image = m_window->grabWindow();
        image.save(m_folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Something wrong a user would meet, and the step of the tour (its picture's name) it
    // was met on.
    struct Finding
    {
        QString page;
        QString what;
    };

    AppContext &m_context;
    QString m_folder;
    QStringList m_failures;
    QList<Finding> m_unnamed;
    QList<Finding> m_misdrawn;
    QQuickWindow *m_window = nullptr;
    TourPointer m_pointer { m_window };
};
} // namespace

QStringList PageTour::run(QQmlApplicationEngine &engine, AppContext &context, const QString &pngFolder)
{
    Tour tour(engine, context, pngFolder);
    tour.run();
    return tour.findings();
}
