#include "MainWindowFixture.h"
#include "ReaderBus.h"
#include "TestSupport.h"
#include "app/AccessibilityCheck.h"
#include "food/FoodRoutes.h"
#include "model/Age.h"
#include "model/Exercise.h"
#include "model/WeightLog.h"
#include "progress/ProgressRoutes.h"
#include "services/NutritionGoals.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "ui/Formatting.h"

#include <QAccessible>
#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>

// Every way of setting a value is one path, and what a control shows is what its page
// keeps: each value control of the app (every wheel, the goal ruler, the sliders, the
// number boxes), set each way a user can set it (the keys, a screen reader's Increase and
// Decrease, a drag, a wheel notch, a click on a row, typing), shows the value its page then
// holds, and a reader is told the change once. The value a reader, a switch device or
// voice control sets straight through the accessibility interface is tried on the real
// app over the desktop's accessibility bus: the value set is the value saved, what the
// app says is what it did, and a value a control refuses is not shown as taken.
class TestValueControls : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // A value control: what a reader calls it, how its screen is opened in a new window,
    // the value its page keeps (in the unit the control reads) and the ways it is set.
    struct Control
    {
        QString name;
        std::function<bool()> open;
        std::function<double()> kept;
        QStringList ways;
    };

    std::unique_ptr<ScopedDataRoot> m_root;
    mutable quint64 m_wheelTime = 1000;

    // A run of the real app on the accessibility bus: its data root set up first (a new
    // user where nothing is), the steps a reader takes, the lines heard that end it, each
    // value set straight through the accessibility interface with what the control reads
    // right after (the value kept before it, where the value is refused), and what the
    // app is then found to keep in its data root.
    struct Set
    {
        QString control;
        double value;
        double reads;
    };
    struct Run
    {
        std::function<void(AppContext &)> prepare;
        QList<ReaderBus::Step> steps;
        QStringList until;
        QList<Set> sets;
        std::function<void(AppContext &, const QStringList &)> check;

        void then(const QString &line, const QString &action) { steps << ReaderBus::Step { line, action }; }
        // The button pressed by the keyboard once `line` is heard: the reader moves the focus
        // there, and Return presses it.
        void press(const QString &line, const QString &button)
        {
            then(line, QStringLiteral("SetFocus:push button|") + button);
            then(QStringLiteral("focus:|push button|%1|0").arg(button), QStringLiteral("keys:Return"));
        }
        // A value set as a reader, a switch device or voice control sets it, once `line` is
        // heard (by default: once the step before acted).
        void set(const QString &control, double value, double reads, const QString &line = QString())
        {
            then(line, QStringLiteral("value:%1|%2").arg(control).arg(value));
            sets << Set { control, value, reads };
        }
    };
    static QString valueEvent(const QString &control)
    {
        return QStringLiteral("object:property-change:accessible-value|%1|0").arg(control);
    }
    static QString notice(const QString &said)
    {
        return QStringLiteral("object:state-changed:showing|notification|%1|1").arg(said);
    }

    // The app's start for the runs on the bus, and the remote configuration they start on:
    // the shorter of the onboarding's two page lists.
    const QDateTime m_start { QDate(2026, 5, 12), QTime(10, 0), QTimeZone::utc() };
    QString m_remoteConfig;

    // The control a reader calls `name` on show (a text field, or one with a value), or null.
    QQuickItem *shownControl(const QString &name, bool typed = false) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            if (AccessibilityCheck::readerName(iface) == name
                && (typed ? iface->role() == QAccessible::EditableText : iface->valueInterface() != nullptr))
                return qobject_cast<QQuickItem *>(iface->object());
        }
        return nullptr;
    }
    // A button a reader calls `name` (with what it stands for after a comma) on show, or null.
    QQuickItem *shownButton(const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            const QString spoken = AccessibilityCheck::readerName(iface);
            if ((spoken == name || spoken.startsWith(name + QLatin1Char(','))) && iface->actionInterface()
                && iface->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction()))
                return qobject_cast<QQuickItem *>(iface->object());
        }
        return nullptr;
    }
    // The page's own model on top: its view model, whatever the page calls it.
    QObject *model(const char *className) const
    {
        QList<QObject *> objects { topPage() };
        while (!objects.isEmpty()) {
            QObject *object = objects.takeFirst();
            if (object->inherits(className))
                return object;
            objects += object->children();
        }
        return nullptr;
    }
    double keptBy(const char *className, const char *property) const
    {
        QObject *vm = model(className);
        return vm ? vm->property(property).toDouble() : qQNaN();
    }
    OnboardingViewModel *onboarding() const
    {
        auto *container = m_window->property("container").value<QQuickItem *>();
        QQuickItem *content = container ? container->property("content").value<QQuickItem *>() : nullptr;
        return content ? content->property("viewModel").value<OnboardingViewModel *>() : nullptr;
    }
    QObject *questionnaire() const
    {
        QQuickItem *steps = child("questionnaire");
        return steps ? steps->property("viewModel").value<QObject *>() : nullptr;
    }

    // A user's main window, imperial or metric, with a profile in the middle of every
    // wheel and ruler.
    bool openProfile(bool metric)
    {
        openMainWindow(true, true, [metric](AppContext &context) {
            Preferences &p = context.preferences();
            p.setMeasurementType(metric ? MeasurementType::metric : MeasurementType::imperial);
            p.setHeight(metric ? 170 : 66);
            p.setHeightFt(5);
            p.setHeightIn(6);
            p.setWeight(metric ? 70 : 150);
            p.setGoal(metric ? 65 : 140);
            p.setBirthday(QDateTime(QDate(1990, 4, 15), QTime(0, 0)));
        });
        return m_window && waitForRest();
    }
    // A page of the personal details, opened by its row.
    bool openDetail(bool metric, const char *row)
    {
        if (!openProfile(metric))
            return false;
        path()->append(PersonalDetailsPageLink {});
        if (!QTest::qWaitFor([&] { return depth() == 2 && itemNamed(topPage(), QLatin1String(row)); }))
            return false;
        clickSettled(itemNamed(topPage(), QLatin1String(row)));
        return QTest::qWaitFor([&] { return depth() == 3; }) && waitForRest();
    }
    bool openPage(const RouteValue &route)
    {
        if (!openProfile(false))
            return false;
        path()->append(route);
        return QTest::qWaitFor([&] { return depth() == 2; }) && waitForRest();
    }
    // The run page, from the log button's popup.
    bool openRun()
    {
        if (!openProfile(false))
            return false;
        clickSettled(child("logButton"));
        for (const QString &name : { QStringLiteral("Log exercise"), QStringLiteral("Run") }) {
            const int before = depth();
            QQuickItem *item = nullptr;
            if (!QTest::qWaitFor([&] { return (item = shownButton(name)) && reachable(item); }))
                return false;
            clickSettled(item);
            if (!QTest::qWaitFor([&] { return depth() == before + 1; }))
                return false;
        }
        return waitForRest();
    }
    // The goal questionnaire of the settings, on its step of that name.
    bool openQuestionnaire(const QString &step, bool metric = false)
    {
        if (!openPage(AdjustGoalsPageLink {}))
            return false;
        clickSettled(child("autoGenerateButton"));
        QObject *steps = nullptr;
        if (!QTest::qWaitFor([&] { return (steps = questionnaire()) != nullptr; }))
            return false;
        if (step != QLatin1String("heightWeight"))
            steps->setProperty("goalType", QStringLiteral("Lose weight"));
        steps->setProperty("bodyMetric", metric);
        const int at = int(steps->property("pages").toStringList().indexOf(step));
        for (int i = 0; i < at; ++i)
            QMetaObject::invokeMethod(steps, "next");
        return at >= 0 && steps->property("currentPage").toString() == step && waitForRest();
    }
    // A new user's onboarding on the page of that name, the answers before it in the
    // middle of their ranges.
    bool openOnboarding(const QString &page, bool metric = false)
    {
        OnboardingViewModel *vm = onboardingAt(QStringLiteral("goalType"));
        if (!vm)
            return false;
        if (metric)
            vm->applyHeightWeight(true, 5, 6, 170, 70, 154);
        vm->setMonth(5);
        vm->setDay(15);
        vm->setGoalTypeText(QStringLiteral("Lose weight"));
        while (vm->pageName() != page && vm->pageIndex() > 0)
            vm->previousPage();
        for (int step = 0; step < 10 && vm->pageName() != page; ++step)
            vm->nextPage();
        return vm->pageName() == page && waitForRest();
    }
    double onboardingPick(const char *pick) const
    {
        OnboardingViewModel *vm = onboarding();
        return vm ? vm->heightWeightPicks().value(QLatin1String(pick)).toDouble() : qQNaN();
    }

    // Every value control of the app.
    QList<Control> controls()
    {
        const QStringList stepped { QStringLiteral("keys"), QStringLiteral("Increase"),
            QStringLiteral("Decrease"), QStringLiteral("a drag"), QStringLiteral("a wheel notch") };
        const QStringList wheel = stepped + QStringList { QStringLiteral("a click on a row") };
        const QStringList typed { QStringLiteral("typing") };
        const auto details = [this](bool metric, const char *row) {
            return [this, metric, row] { return openDetail(metric, row); };
        };
        const auto settings = [this](const char *className, const char *property) {
            return [this, className, property] { return keptBy(className, property); };
        };
        const auto answer = [this](const char *property) {
            return [this, property] { return questionnaire()->property(property).toDouble(); };
        };
        const auto onboardingAnswer = [this](const char *property) {
            return [this, property] { return onboarding()->property(property).toDouble(); };
        };
        const auto pick = [this](const char *name) { return [this, name] { return onboardingPick(name); }; };
        const auto step = [this](const char *name, bool metric = false) {
            return [this, name, metric] { return openQuestionnaire(name, metric); };
        };
        const auto page = [this](const char *name, bool metric = false) {
            return [this, name, metric] { return openOnboarding(name, metric); };
        };
        const auto weightPage = [this] {
            if (!openProfile(false))
                return false;
            clickSettled(child("tabAnalytics"));
            QQuickItem *update = nullptr;
            if (!QTest::qWaitFor(
                    [&] { return (update = child("updateWeightButton")) && update->isVisible(); }))
                return false;
            clickSettled(update);
            return QTest::qWaitFor([&] { return depth() == 2; }) && waitForRest();
        };
        const auto goals = [this] { return openPage(AdjustGoalsPageLink {}); };
        const char *body = "HeightWeightDetailsViewModel";
        return {
            { QStringLiteral("Set Weight: Weight in pounds"), weightPage, settings(body, "lb"), wheel },
            { QStringLiteral("Set Height & Weight: Height, feet"), details(false, "heightRow"),
                settings(body, "feet"), wheel },
            { QStringLiteral("Set Height & Weight: Height, inches"), details(false, "heightRow"),
                settings(body, "inch"), wheel },
            { QStringLiteral("Set Height & Weight: Weight in pounds"), details(false, "heightRow"),
                settings(body, "lb"), wheel },
            { QStringLiteral("Set Height & Weight: Height in centimetres"), details(true, "heightRow"),
                settings(body, "cm"), wheel },
            { QStringLiteral("Set Height & Weight: Weight in kilograms"), details(true, "heightRow"),
                settings(body, "kg"), wheel },
            { QStringLiteral("Set Birthday: Month"), details(false, "birthdayRow"),
                settings("BirthdayDetailsViewModel", "month"), wheel },
            { QStringLiteral("Set Birthday: Day"), details(false, "birthdayRow"),
                settings("BirthdayDetailsViewModel", "day"), wheel },
            { QStringLiteral("Set Birthday: Year"), details(false, "birthdayRow"),
                settings("BirthdayDetailsViewModel", "year"), wheel },
            { QStringLiteral("Edit Weight Goal: Goal weight"),
                [this] { return openPage(UpdateGoalPageLink {}); },
                [this] {
                    return keptBy("UpdateGoalViewModel", "currentWeight")
                        + keptBy("UpdateGoalViewModel", "offset");
                },
                stepped },
            { QStringLiteral("Run: Intensity"), [this] { return openRun(); },
                [this] {
                    return topPage()
                        ->property("viewModel")
                        .value<QObject *>()
                        ->property("sliderValue")
                        .toDouble();
                },
                stepped },
            { QStringLiteral("Auto Generate Goals: Height, feet"), step("heightWeight"), answer("heightFt"),
                wheel },
            { QStringLiteral("Auto Generate Goals: Height, inches"), step("heightWeight"), answer("heightIn"),
                wheel },
            { QStringLiteral("Auto Generate Goals: Weight in pounds"), step("heightWeight"), answer("weight"),
                wheel },
            { QStringLiteral("Auto Generate Goals: Height in centimetres"), step("heightWeight", true),
                answer("heightCm"), wheel },
            { QStringLiteral("Auto Generate Goals: Weight in kilograms"), step("heightWeight", true),
                answer("weight"), wheel },
            { QStringLiteral("Auto Generate Goals: Goal weight"), step("goalWeight"), answer("goalWeight"),
                stepped },
            { QStringLiteral("Auto Generate Goals: Weekly rate"), step("lossPerWeek"), answer("rate"),
                stepped },
            { QStringLiteral("Height & weight: Feet"), page("heightWeight"), pick("feet"), wheel },
            { QStringLiteral("Height & weight: Inches"), page("heightWeight"), pick("inch"), wheel },
            { QStringLiteral("Height & weight: Pounds"), page("heightWeight"), pick("lb"), wheel },
            { QStringLiteral("Height & weight: Centimetres"), page("heightWeight", true), pick("cm"), wheel },
            { QStringLiteral("Height & weight: Kilograms"), page("heightWeight", true), pick("kg"), wheel },
            { QStringLiteral("When were you born?: Month"), page("birthday"), onboardingAnswer("month"),
                wheel },
            { QStringLiteral("When were you born?: Day"), page("birthday"), onboardingAnswer("day"), wheel },
            { QStringLiteral("When were you born?: Year"), page("birthday"), onboardingAnswer("year"),
                wheel },
            { QStringLiteral("What is your desired weight?: Goal weight"), page("goalWeight"),
                onboardingAnswer("goalWeight"), stepped },
            { QStringLiteral("How fast do you want to reach your goal?: Weekly rate"), page("lossPerWeek"),
                onboardingAnswer("lossPerWeek"), stepped },
            { QStringLiteral("Update Current Weight: Weight"),
                [this] { return openPage(LogWeightPageLink { .existing = 150 }); },
                [this] { return topPage()->property("value").toDouble(); }, typed },
            { QStringLiteral("Adjust Goals: Calorie goal"), goals,
                settings("AdjustGoalsViewModel", "calories"), typed },
            { QStringLiteral("Adjust Goals: Protein goal"), goals,
                settings("AdjustGoalsViewModel", "protein"), typed },
            { QStringLiteral("Adjust Goals: Carb goal"), goals, settings("AdjustGoalsViewModel", "carbs"),
                typed },
            { QStringLiteral("Adjust Goals: Fat goal"), goals, settings("AdjustGoalsViewModel", "fats"),
                typed },
            { QStringLiteral("Edit Protein Goal: Protein"),
                [this] {
                    return openPage(EditPlanMacroPageLink { .macroLabel = QStringLiteral("Protein") });
                },
                settings("EditPlanMacroViewModel", "currentVal"), typed },
            { QStringLiteral("Run: Minutes"), [this] { return openRun(); },
                [this] {
                    return double(topPage()
                                      ->property("viewModel")
                                      .value<QObject *>()
                                      ->property("exercise")
                                      .value<Exercise>()
                                      .duration);
                },
                typed },
            { QStringLiteral("Fix Protein: Protein"),
                [this] {
                    return openPage(
                        FixMacroPageLink { .macroLabel = QStringLiteral("Protein"), .outOf = 200 });
                },
                [this] { return keptBy("FixMacroViewModel", "text"); }, typed },
        };
    }

    // The runs on the bus, by name.
    Run run(const QString &name) const
    {
        Run r;
        const QString pounds = QStringLiteral("spin button|Weight in pounds");
        const auto signedIn = [](std::function<void(Preferences &)> profile) {
            return [profile](AppContext &context) {
                context.preferences().setMeasurementType(MeasurementType::imperial);
                profile(context.preferences());
            };
        };
        // A row of the personal details pressed by the reader, from the Settings tab.
        const auto detail = [&r](const QString &row) {
            r.then(QStringLiteral("focus:|panel|Home page|0"), QStringLiteral("Press:page tab|Settings"));
            r.press(QString(), QStringLiteral("Personal details"));
            r.then(QStringLiteral("focus:|panel|Personal Details|0"),
                QStringLiteral("Press:push button|") + row);
        };
        if (name == QLatin1String("Set Weight")) {
            // The weight on Analytics, then saved: below the wheel's rows and between two of
            // them refused, then 140 kept, saved and said.
            r.prepare = signedIn([](Preferences &p) { p.setWeight(122); });
            r.then(QStringLiteral("focus:|panel|Home page|0"), QStringLiteral("Press:page tab|Analytics"));
            r.press(QString(), QStringLiteral("Update your weight"));
            r.set(pounds, 20, 122, QStringLiteral("focus:|panel|Set Weight|0"));
            r.set(pounds, 140.5, 122);
            r.set(pounds, 140, 140);
            r.press(valueEvent(pounds), QStringLiteral("Save changes"));
            r.until << notice(QStringLiteral("Weight saved, 140 lbs"));
            r.check = [](AppContext &context, const QStringList &lines) {
                QCOMPARE(lines.count(notice(QStringLiteral("Weight saved, 140 lbs"))), 1);
                QVERIFY(lines.filter(QStringLiteral("|notification|Weight saved, 122")).isEmpty());
                QCOMPARE(context.preferences().weight(), qint64(140));
                QList<WeightLog> logs = EntityConversions::weightLogs(
                    context.store().viewContext().fetch<WeightLogEntity>(WeightLogEntity::fetchRequest()));
                QCOMPARE(logs.size(), 1);
                QCOMPARE(logs.constFirst().weight, 140);
            };
        }
        if (name == QLatin1String("Set Height & Weight")) {
            // Height and weight from the personal details, saved once in pounds and once,
            // after the unit switch, in kilograms: values beyond the rows refused each time.
            const QString feet = QStringLiteral("spin button|Height, feet");
            const QString inches = QStringLiteral("spin button|Height, inches");
            const QString cm = QStringLiteral("spin button|Height in centimetres");
            const QString kg = QStringLiteral("spin button|Weight in kilograms");
            const QString saved = notice(QStringLiteral("Height and weight saved"));
            r.prepare = signedIn([](Preferences &p) {
                p.setHeight(66);
                p.setWeight(150);
            });
            detail(QStringLiteral("Height:*"));
            r.set(feet, 6, 6, QStringLiteral("focus:|panel|Set Height & Weight|0"));
            r.set(inches, 12, 6);
            r.set(inches, 2, 2);
            r.set(pounds, 701, 150);
            r.set(pounds, 180, 180);
            r.press(valueEvent(pounds), QStringLiteral("Save changes"));
            r.then(saved, QStringLiteral("Press:push button|Height:*"));
            r.then(QStringLiteral("focus:|panel|Set Height & Weight|0"),
                QStringLiteral("Toggle:check box|Metric units"));
            r.set(cm, 170, 170,
                QStringLiteral("object:state-changed:showing|spin button|Height in centimetres|1"));
            r.set(cm, 244, 170);
            // The pick the switch brought: 180 lb shown in kilograms.
            r.set(kg, 19, 82);
            r.set(kg, 80, 80);
            r.press(valueEvent(kg), QStringLiteral("Save changes"));
            r.until << saved;
            r.check = [saved](AppContext &context, const QStringList &lines) {
                QCOMPARE(lines.count(saved), 2);
                const Preferences &p = context.preferences();
                QCOMPARE(p.measurementType(), MeasurementType::metric);
                QCOMPARE(p.height(), qint64(170));
                QCOMPARE(p.weight(), qint64(80));
                // The day's weigh-in, as the second save left it.
                const QList<WeightLog> logs = EntityConversions::weightLogs(
                    context.store().viewContext().fetch<WeightLogEntity>(WeightLogEntity::fetchRequest()));
                QCOMPARE(logs.size(), 1);
                QCOMPARE(logs.constFirst().weight, qint64(80));
                QCOMPARE(logs.constFirst().measurementType, MeasurementType::metric);
            };
        }
        if (name == QLatin1String("Set Birthday")) {
            // The date of birth from the personal details: a day and a year beyond the rows
            // refused, 20 April 1985 kept.
            const QString day = QStringLiteral("spin button|Day");
            const QString year = QStringLiteral("spin button|Year");
            r.prepare = signedIn([](Preferences &p) {
                p.setBirthday(QDateTime(QDate(1990, 1, 15), QTime(0, 0), QTimeZone::utc()));
            });
            detail(QStringLiteral("Date of birth:*"));
            r.set(QStringLiteral("spin button|Month"), 4, 4, QStringLiteral("focus:|panel|Set Birthday|0"));
            r.set(day, 31, 15);
            r.set(day, 20, 20);
            r.set(year, 1899, 1990);
            r.set(year, 1985, 1985);
            r.press(valueEvent(year), QStringLiteral("Save changes"));
            r.until << QStringLiteral("focus:|push button|Date of birth: 4/20/1985|0");
            r.check = [](AppContext &context, const QStringList &) {
                QCOMPARE(
                    context.preferences().birthday().toTimeZone(QTimeZone::utc()).date(), QDate(1985, 4, 20));
            };
        }
        if (name == QLatin1String("Edit Weight Goal")) {
            // The goal ruler from the personal details: a goal beyond the wheels' and one
            // between two ticks refused, 130 lbs kept, saved and said.
            const QString ruler = QStringLiteral("slider|Goal weight");
            r.prepare = signedIn([](Preferences &p) {
                p.setWeight(150);
                p.setGoal(140);
            });
            detail(QStringLiteral("Change Goal:*"));
            r.set(ruler, 5000, 140, QStringLiteral("focus:|panel|Edit Weight Goal|0"));
            r.set(ruler, 130.5, 140);
            r.set(ruler, 130, 130);
            r.press(valueEvent(ruler), QStringLiteral("Done"));
            r.until << notice(QStringLiteral("Goal weight saved, 130 lbs"));
            r.check = [](AppContext &context, const QStringList &) {
                QCOMPARE(context.preferences().goal(), qint64(130));
            };
        }
        if (name == QLatin1String("Run")) {
            // The intensity of a run from the log button: a value above the top refused,
            // 0.8 kept and added.
            const QString slider = QStringLiteral("slider|Intensity");
            r.prepare = signedIn([](Preferences &) {});
            r.press(QStringLiteral("focus:|panel|Home page|0"), QStringLiteral("Log food"));
            r.then(QStringLiteral("focus:|push button|Log exercise|0"), QStringLiteral("keys:Return"));
            r.then(QStringLiteral("focus:|panel|Log Exercise|0"), QStringLiteral("Press:push button|Run,*"));
            r.set(slider, 1.5, 0.5, QStringLiteral("focus:|panel|Set exercise intensity|0"));
            r.set(slider, 0.8, 0.8);
            r.press(valueEvent(slider), QStringLiteral("Add"));
            r.until << notice(QStringLiteral("Exercise saved"));
            r.check = [](AppContext &context, const QStringList &) {
                const QList<Exercise> runs = EntityConversions::exercises(
                    context.store().viewContext().fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()),
                    Clock::current());
                QCOMPARE(runs.size(), 1);
                QCOMPARE(runs.constFirst().intensity, 0.8);
            };
        }
        if (name == QLatin1String("Auto Generate Goals")) {
            // The goal questionnaire from Adjust Goals: its wheels, its ruler and its rate,
            // values beyond each refused; the goals made from what was kept.
            const QString ruler = QStringLiteral("slider|Goal weight");
            const QString rate = QStringLiteral("slider|Weekly rate");
            r.prepare = signedIn([](Preferences &p) {
                p.setHeight(66);
                p.setWeight(150);
                p.setBirthday(QDateTime(QDate(1980, 6, 1), QTime(0, 0), QTimeZone::utc()));
            });
            r.then(QStringLiteral("focus:|panel|Home page|0"), QStringLiteral("Press:page tab|Settings"));
            r.press(QString(), QStringLiteral("Adjust goals"));
            r.then(QStringLiteral("focus:|panel|Adjust Goals|0"),
                QStringLiteral("Press:push button|Auto Generate Goals"));
            r.then(QStringLiteral("focus:|panel|How many workouts do you do per week?|0"),
                QStringLiteral("Press:radio button|3-5"));
            r.then(QString(), QStringLiteral("Press:push button|Next"));
            // Metric first, then back: 90 kg shows as 198 lb.
            const QString kg = QStringLiteral("spin button|Weight in kilograms");
            r.then(QStringLiteral("focus:|panel|Height & weight|0"),
                QStringLiteral("Toggle:check box|Metric units"));
            r.set(QStringLiteral("spin button|Height in centimetres"), 180, 180,
                QStringLiteral("object:state-changed:showing|spin button|Height in centimetres|1"));
            r.set(QStringLiteral("spin button|Height in centimetres"), 50, 180);
            r.set(kg, 90, 90);
            r.then(valueEvent(kg), QStringLiteral("Toggle:check box|Metric units"));
            r.set(QStringLiteral("spin button|Height, feet"), 6, 6,
                QStringLiteral("object:state-changed:showing|spin button|Height, feet|1"));
            r.set(QStringLiteral("spin button|Height, inches"), 1, 1);
            r.set(pounds, 49, 198);
            r.set(pounds, 200, 200);
            r.then(valueEvent(pounds), QStringLiteral("Press:push button|Next"));
            r.then(QStringLiteral("focus:|panel|What is your goal?|0"),
                QStringLiteral("Press:radio button|Lose weight"));
            r.then(QString(), QStringLiteral("Press:push button|Next"));
            r.set(ruler, 701, 190, QStringLiteral("focus:|panel|What is your desired weight?|0"));
            r.set(ruler, 180, 180);
            r.then(valueEvent(ruler), QStringLiteral("Press:push button|Next"));
            r.set(rate, 3.1, 1, QStringLiteral("focus:|panel|How fast do you want to reach your goal?|0"));
            r.set(rate, 1.25, 1);
            r.set(rate, 2, 2);
            // The last step's button reads "Auto Generate Goals", as the page's own button
            // beneath the questionnaire does: the keyboard, held in the questionnaire, reaches
            // its own, and Return presses it.
            r.then(valueEvent(rate), QStringLiteral("keys:Tab Tab"));
            r.then(QStringLiteral("focus:|push button|Auto Generate Goals|0"), QStringLiteral("keys:Return"));
            r.until << notice(QStringLiteral("Goals saved"));
            r.check = [this](AppContext &context, const QStringList &) {
                const Preferences &p = context.preferences();
                QCOMPARE(p.weight(), qint64(200));
                const NutritionGoals plan = NutritionGoals::calculate(66, Gender::male, WorkoutAmount::medium,
                    int(Age::inWholeYears(p.birthday(), m_start, QTimeZone::utc())), 200, 180, 2.0, m_start)
                                                .plan;
                QCOMPARE(p.calorieGoal(), plan.calories);
                QCOMPARE(p.proteinGoal(), plan.protein);
            };
        }
        if (name == QLatin1String("Onboarding")) {
            // A new user's onboarding by the reader: every wheel, the ruler and the rate set
            // straight, values beyond each refused; the plan made for the person born in 1990.
            const QString next = QStringLiteral("Press:push button|Next");
            const QString year = QStringLiteral("spin button|Year");
            const QString ruler = QStringLiteral("slider|Goal weight");
            const QString rate = QStringLiteral("slider|Weekly rate");
            r.then(QStringLiteral("focus:|panel|Calorie tracking made easy|0"), next);
            r.then(QStringLiteral("focus:|panel|Choose your Gender|0"),
                QStringLiteral("Press:radio button|Male"));
            r.then(QString(), next);
            r.then(QStringLiteral("focus:|panel|How many workouts do you do per week?|0"),
                QStringLiteral("Press:radio button|3-5"));
            r.then(QString(), next);
            r.set(QStringLiteral("spin button|Feet"), 9, 5, QStringLiteral("focus:|panel|Height & weight|0"));
            r.set(QStringLiteral("spin button|Feet"), 6, 6);
            r.set(QStringLiteral("spin button|Inches"), 1, 1);
            r.set(QStringLiteral("spin button|Pounds"), 190, 190);
            // The metric wheels too, then back to the imperial answers.
            r.then(valueEvent(QStringLiteral("spin button|Pounds")),
                QStringLiteral("Toggle:check box|Metric units"));
            r.set(QStringLiteral("spin button|Centimetres"), 244, 167,
                QStringLiteral("object:state-changed:showing|spin button|Centimetres|1"));
            r.set(QStringLiteral("spin button|Centimetres"), 180, 180);
            r.set(QStringLiteral("spin button|Kilograms"), 90, 90);
            r.then(valueEvent(QStringLiteral("spin button|Kilograms")),
                QStringLiteral("Toggle:check box|Metric units"));
            r.then(QStringLiteral("object:state-changed:showing|spin button|Feet|1"), next);
            r.set(QStringLiteral("spin button|Month"), 3, 3,
                QStringLiteral("focus:|panel|When were you born?|0"));
            r.set(QStringLiteral("spin button|Day"), 20, 20);
            r.set(year, 2031, 2024);
            r.set(year, 1990, 1990);
            r.then(valueEvent(year), next);
            r.then(QStringLiteral("focus:|panel|What is your goal?|0"),
                QStringLiteral("Press:radio button|Lose weight"));
            r.then(QString(), next);
            r.set(ruler, 20, 180, QStringLiteral("focus:|panel|What is your desired weight?|0"));
            r.set(ruler, 170, 170);
            r.then(valueEvent(ruler), next);
            r.set(rate, 0.1, 1, QStringLiteral("focus:|panel|How fast do you want to reach your goal?|0"));
            r.set(rate, 1.5, 1.5);
            r.then(valueEvent(rate), next);
            r.then(QStringLiteral("focus:|panel|Do you have a referral code?|0"), next);
            // The rating page lets the user on after a while: a reader is told so, and the
            // keyboard stays on the page.
            r.then(QStringLiteral("focus:|panel|Give us rating|0"), QStringLiteral("count:push button|Next"));
            r.then(QStringLiteral("object:state-changed:showing|notification|Next is available|1"), next);
            r.then(QStringLiteral("focus:|panel|Reach your goals with notifications|0"),
                QStringLiteral("Press:push button|Don’t Allow"));
            // The plan's page names its button for what it does.
            r.then(QStringLiteral("focus:|panel|Congratulations*"),
                QStringLiteral("Press:push button|Let's get started!"));
            r.then(QStringLiteral("focus:|panel|Create an account|0"),
                QStringLiteral("Press:push button|Sign in with Apple"));
            // Personal Details reads the date set: its row opens the birthday page.
            detail(QStringLiteral("Date of birth: ") + Formatting::numericDate(QDate(1990, 4, 20)));
            r.until << QStringLiteral("focus:|panel|Set Birthday|0");
            r.check = [this](AppContext &context, const QStringList &) {
                const Preferences &p = context.preferences();
                QCOMPARE(p.birthday().toTimeZone(QTimeZone::utc()).date(), QDate(1990, 4, 20));
                QCOMPARE(p.height(), qint64(73));
                QCOMPARE(p.weight(), qint64(190));
                QCOMPARE(p.goal(), qint64(170));
                // The plan of a man of 36, not of a child born in 2024.
                const auto plan = [&](int age) {
                    return NutritionGoals::calculate(
                        73, Gender::male, WorkoutAmount::medium, age, 190, 170, 1.5, m_start)
                        .plan;
                };
                QCOMPARE(Age::inWholeYears(p.birthday(), m_start, QTimeZone::utc()), qint64(36));
                QCOMPARE(p.calorieGoal(), plan(36).calories);
                QVERIFY(p.calorieGoal() != plan(2).calories);
            };
        }
        return r;
    }

    // Acts on the control one way, towards its higher values (Decrease: its lower ones).
    void act(QQuickItem *control, const QString &way)
    {
        control->forceActiveFocus(Qt::TabFocusReason);
        const bool along = control->inherits("QQuickSlider");
        const QPointF centre = centreOf(control);
        if (way == QLatin1String("keys")) {
            QTest::keyClick(m_window, along ? Qt::Key_Right : Qt::Key_Up);
        } else if (way == QLatin1String("Increase") || way == QLatin1String("Decrease")) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(way == QLatin1String("Increase")
                    ? QAccessibleActionInterface::increaseAction()
                    : QAccessibleActionInterface::decreaseAction());
        } else if (way == QLatin1String("a wheel notch")) {
            // Up, but for a wheel, whose values rise down its rows.
            const int notch = control->property("rising").toInt() > 0 ? -120 : 120;
            QWheelEvent wheel(centre, m_window->mapToGlobal(centre), QPoint(), QPoint(0, notch), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.setTimestamp(m_wheelTime += 200);
            QCoreApplication::sendEvent(m_window, &wheel);
        } else if (way == QLatin1String("a click on a row")) {
            // The row below the centre.
            const qreal row = control->property("rowHeight").toReal();
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, (centre + QPointF(0, row)).toPoint());
        } else if (way == QLatin1String("a drag")) {
            drag(control);
        } else if (way == QLatin1String("typing")) {
            // A click into the field, all of it chosen, the new figure typed over it.
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
            typeText(QStringLiteral("123"));
        }
    }
    // A drag from the control's handle one step towards its higher values, in moves a few
    // points apart, as a pointer gives them.
    void drag(QQuickItem *control)
    {
        QPointF from = centreOf(control);
        QPointF by;
        if (control->inherits("QQuickSlider")) {
            // The handle, a step and a bit to the right.
            QQuickItem *handle = control->property("handle").value<QQuickItem *>();
            from = centreOf(handle);
            const double steps = (control->property("to").toDouble() - control->property("from").toDouble())
                / control->property("stepSize").toDouble();
            by = QPointF(1.3 * control->property("availableWidth").toDouble() / steps, 0);
        } else if (control->property("rowHeight").isValid()) {
            // A wheel's row upwards brings the next row under the centre.
            by = QPointF(0, -1.2 * control->property("rowHeight").toReal());
        } else if (control->property("offsetX").isValid()) {
            // The ruler, a tick and a bit to the left.
            from = control->mapToScene(QPointF(control->width() / 2, 25));
            by = QPointF(-12, 0);
        } else {
            // The tall slider's thumb, upwards past the drag's start.
            const double value = control->property("value").toDouble();
            from = control->mapToScene(
                QPointF(control->width() / 2, (control->height() - 24) * (1 - value) + 12));
            by = QPointF(0, -20);
        }
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        // The tall slider follows the pointer all the way: one move.
        const int moves = by.x() == 0 && !control->property("rowHeight").isValid() ? 1 : 6;
        for (int i = 1; i <= moves; ++i)
            QTest::mouseMove(m_window, (from + by * i / moves).toPoint());
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, (from + by).toPoint());
    }

public:
    // A run on the bus ends as soon as its last line is heard, but on a machine whose every
    // CPU is busy the onboarding's many steps take minutes: a run is given up only after
    // kReaderRunSeconds. Qt 6.4's watchdog counts the rows of a test function as one, and
    // reads its time once the test object is made.
    static constexpr int kReaderRunSeconds = 900;
    TestValueControls()
    {
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(8 * kReaderRunSeconds * 1000));
    }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_remoteConfig = m_root->path() + QStringLiteral("/remote-config.json");
        QFile config(m_remoteConfig);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(R"({"segment": "original"})");
    }
    void cleanup()
    {
        closeMainWindow();
        m_root.reset();
    }

    // A value a reader, a switch device or voice control sets straight through the
    // accessibility interface of the real app: the control reads it back at once and the
    // reader is told it once, the page keeps it, and it is what the save stores and says;
    // a value beyond the control's ends or between two of its steps is refused, and the
    // control goes on reading the value kept.
    void aValueSetThroughTheReaderIsKept_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "Set Weight", "Set Height & Weight", "Set Birthday", "Edit Weight Goal",
                 "Run", "Auto Generate Goals", "Onboarding" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void aValueSetThroughTheReaderIsKept()
    {
        QFETCH(QString, name);
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));
        const Run r = run(name);
        if (r.prepare)
            ReaderBus::signedIn(m_start, r.prepare);
        if (QTest::currentTestFailed())
            return;
        const QStringList lines
            = ReaderBus::hear(QStringLiteral(BRIVO_APP_PATH), m_root->path(), m_start, r.steps, r.until,
                kReaderRunSeconds, { QStringLiteral("BRIVO_REMOTE_CONFIG_SOURCE=") + m_remoteConfig });
        const auto heard = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qInfo().noquote() << "Heard:\n" << lines.join(QLatin1Char('\n'));
        });
        const QList<qsizetype> at = ReaderBus::acted(lines, r.steps);
        QVERIFY2(
            ReaderBus::unacted(lines, r.steps).isEmpty(), qPrintable(ReaderBus::unacted(lines, r.steps)));
        for (const QString &line : r.until)
            QVERIFY2(lines.indexOf(line, at.last()) > at.last(), qPrintable(line));

        // Each value set: read back at once. A reader hears of a change as the set's answer
        // has come back, maybe after the next set: the changes are counted over each run of
        // sets, up to the step after it (which waits to hear the last one taken), once for
        // each value taken.
        int set = 0;
        QHash<QString, double> kept;
        QHash<QString, int> taken;
        qsizetype first = -1;
        for (qsizetype step = 0; step < r.steps.size(); ++step) {
            const qsizetype to = step + 1 < at.size() ? at.at(step + 1) : lines.size();
            if (!r.steps.at(step).second.startsWith(QLatin1String("value:")))
                continue;
            const Set &s = r.sets.at(set++);
            const QString prefix = QStringLiteral("value|%1|").arg(s.control);
            QStringList read;
            for (qsizetype i = at.at(step); i < to; ++i) {
                if (lines.at(i).startsWith(prefix))
                    read << lines.at(i).mid(prefix.size());
            }
            QVERIFY2(read == QStringList { QString::number(s.reads) },
                qPrintable(
                    QStringLiteral("%1 set to %2 reads %3").arg(s.control).arg(s.value).arg(read.join(' '))));
            if (s.reads == s.value && kept.value(s.control, qQNaN()) != s.value)
                ++taken[s.control];
            kept[s.control] = s.reads;
            if (first < 0)
                first = at.at(step);
            if (step + 1 < r.steps.size() && r.steps.at(step + 1).second.startsWith(QLatin1String("value:")))
                continue;
            // The end of a run of sets.
            const qsizetype until = to;
            for (auto told = taken.cbegin(); told != taken.cend(); ++told)
                QVERIFY2(lines.mid(first, until - first).count(valueEvent(told.key())) == told.value(),
                    qPrintable(QStringLiteral("%1 told %2 times of %3 values taken")
                                   .arg(told.key())
                                   .arg(lines.mid(first, until - first).count(valueEvent(told.key())))
                                   .arg(told.value())));
            taken.clear();
            first = -1;
        }
        QCOMPARE(set, r.sets.size());

        // What the app kept, in its data root.
        FixedClock clock(m_start, QTimeZone::utc());
        ScopedClock installed(&clock);
        AppContext context(AppContext::Options { .startServices = false });
        r.check(context, lines);
    }

    // Each control set each way shows the value its page keeps, moved the way it was set,
    // and a reader is told the change once, with that value.
    void everyWayShowsWhatThePageKeeps_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("way");
        for (const Control &control : controls()) {
            for (const QString &way : control.ways)
                QTest::addRow("%s, by %s", qPrintable(control.name), qPrintable(way)) << control.name << way;
        }
    }
    void everyWayShowsWhatThePageKeeps()
    {
        QFETCH(QString, control);
        QFETCH(QString, way);
        Control found;
        for (const Control &each : controls()) {
            if (each.name == control)
                found = each;
        }
        QVERIFY(found.open);
        QVERIFY2(found.open(), "the screen did not open");
        const QString name = control.section(QStringLiteral(": "), 1);
        const bool typed = way == QLatin1String("typing");
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = shownControl(name, typed)), qPrintable(name));
        if (typed) {
            // A number box: what is typed is what the page keeps, and the box shows it.
            act(item, way);
            QTRY_COMPARE(found.kept(), 123.0);
            QCOMPARE(AccessibilityCheck::readerName(QAccessible::queryAccessibleInterface(item)), name);
            QCOMPARE(item->property("text").toString(), QStringLiteral("123"));
            return;
        }
        QAccessibleValueInterface *value = QAccessible::queryAccessibleInterface(item)->valueInterface();
        QVERIFY(value);
        const double before = value->currentValue().toDouble();
        QCOMPARE(before, found.kept());

        // A reader is told each change of the control's value: Qt Quick tells it as the
        // value's own change signal comes (the offscreen platform runs no bridge to hear it).
        QSignalSpy told(
            item, item->metaObject()->property(item->metaObject()->indexOfProperty("value")).notifySignal());
        QVERIFY(told.isValid());
        act(item, way);
        QVERIFY(waitForRest());
        const double shown = value->currentValue().toDouble();
        // Moved, the way it was set: a step, or (the tall slider dragged) as far as the pointer.
        const double step = item->property("stepSize").toDouble();
        if (way == QLatin1String("Decrease"))
            QVERIFY2(qFuzzyCompare(shown, before - step),
                qPrintable(QStringLiteral("%1 from %2").arg(shown).arg(before)));
        else if (way == QLatin1String("a drag") && !item->property("rowHeight").isValid()
            && !item->property("offsetX").isValid() && !item->inherits("QQuickSlider"))
            QVERIFY2(shown > before, qPrintable(QString::number(shown)));
        else
            QVERIFY2(qFuzzyCompare(shown, before + step),
                qPrintable(QStringLiteral("%1 from %2").arg(shown).arg(before)));
        QVERIFY(qFuzzyCompare(found.kept(), shown));
        QCOMPARE(item->property("value").toDouble(), shown);
        // A wheel draws the row of that value under its centre.
        if (item->property("rowHeight").isValid())
            QCOMPARE(item->property("position").toReal(), item->property("valueIndex").toReal());
        QCOMPARE(told.size(), 1);
    }
};

QTEST_MAIN(TestValueControls)
#include "tst_valuecontrols.moc"
