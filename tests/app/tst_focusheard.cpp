#include "ReaderBus.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "home/SummaryCardModels.h"
#include "model/DayFigures.h"
#include "model/Exercise.h"
#include "model/Food.h"
#include "platform/RemoteConfigClient.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/UnkeptMeals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <functional>

// Where the keyboard lands as a screen reader hears it, through the desktop's
// accessibility bus (AT-SPI) on the real app: every move a user or a reader makes (a key,
// a click, the reader's own actions) moves the keyboard once, to a named control where the
// user acts next, and never onto something that is going (a menu that closes, a step or
// tips replaced), or it leaves it where it was. One run of the app for each family of
// pages, its moves one after the other. What ends is said once where it is said (a deleted
// entry by its name, as a notice); an alert open as the window first shows takes the
// keyboard once, after the window is active; and no alert is ever told without words.
class TestFocusHeard : public QObject
{
    Q_OBJECT

    // A move: once `after` is heard (empty: once the move before acted), `action` (see
    // atspi_events.py); `landing` the one focus event it causes, or empty where the keyboard
    // is to stay where it was. A line ending in "*" stands for those that begin with the rest.
    struct Move
    {
        QString after;
        QString action;
        QString landing;
        // The notices heard after it, each once and in this order, and no other (empty: not
        // looked at). The last move's are waited for.
        QStringList said;
    };
    struct Run
    {
        // Signed in with what it sets up; a new user (the onboarding) without.
        std::function<void(AppContext &)> prepare;
        bool signedIn = true;
        // Left in the data root (its path) besides, once signed in; the variables the app
        // starts with (KEY=VALUE).
        std::function<QStringList(const QString &)> leave;
        // The one focus event heard as the window comes up, before the first move, after
        // each of the lines of startAfter (empty: the start is not looked at).
        QString startFocus;
        QStringList startAfter;
        QList<Move> moves;

        void move(const QString &after, const QString &action, const QString &landing)
        {
            moves << Move { after, action, landing };
        }
        // On from where the move before landed.
        void then(const QString &action, const QString &landing)
        {
            moves << Move { moves.isEmpty() ? QString() : moves.constLast().landing, action, landing };
        }
    };

    // The app's clock and zone for the whole run: foods logged before it are on the day
    // home opens on, whatever the hour the test runs at.
    const QDateTime m_start { QDate(2026, 5, 12), QTime(10, 0), QTimeZone::utc() };
    QString m_said;

    static QString focus(const QString &role, const QString &name)
    {
        return QStringLiteral("focus:|%1|%2|0").arg(role, name);
    }
    static QString notice(const QString &words)
    {
        return QStringLiteral("object:state-changed:showing|notification|%1|1").arg(words);
    }
    static bool isNotice(const QString &line)
    {
        return line.startsWith(QLatin1String("object:state-changed:showing|notification|"))
            && line.endsWith(QLatin1String("|1"));
    }
    // The note a run leaves of a meal it was saving when it stopped.
    static void leaveAMealNotSaved(const QDateTime &at)
    {
        const QString store
            = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier()) + QStringLiteral("/Model.sqlite");
        QVERIFY(QDir().mkpath(QFileInfo(store).path()));
        UnkeptMeals::note(store, QStringLiteral("Lentil soup"), at);
    }
    static bool matches(const QString &line, const QString &pattern)
    {
        return pattern.endsWith(QLatin1Char('*')) ? line.startsWith(pattern.chopped(1)) : line == pattern;
    }
    // The focus events a move passes before it lands: the controls its run of Tabs goes
    // past on the way to the one chosen, each a move of its own and counted apart.
    static qsizetype passedBy(const QString &action)
    {
        if (!action.startsWith(QLatin1String("keys:")))
            return 0;
        const qsizetype tabs = action.count(QLatin1String("Tab"));
        return qMax<qsizetype>(0, tabs - (action.endsWith(QLatin1String("Tab")) ? 1 : 0));
    }
    // Tells the listener where each move lands and what it tells (the start as move 0), so
    // that the run stops at the first focus or notice that shows a move went wrong, instead
    // of waiting out its seconds for a line that will not come.
    static QStringList told(const QString &startFocus, const QList<Move> &moves)
    {
        QStringList options;
        if (!startFocus.isEmpty())
            options << QStringLiteral("--lands") << QStringLiteral("0") << QStringLiteral("0") << startFocus;
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const QString step = QString::number(i + 1);
            options << QStringLiteral("--lands") << step << QString::number(passedBy(moves.at(i).action))
                    << moves.at(i).landing;
            for (const QString &line : moves.at(i).said)
                options << QStringLiteral("--tells") << step << line;
        }
        return options;
    }
    Food foodNamed(const QString &name, int minutesBefore) const
    {
        Food food;
        food.id = QUuid::createUuid();
        food.name = name;
        food.date = m_start.addSecs(-60 * minutesBefore);
        food.servingCalories = 320;
        food.quantity = 1;
        return food;
    }
    // A run (its page sets the intensity) or, with a description, a described workout (its
    // page holds the text).
    Exercise exerciseNamed(const QString &name, int minutesBefore, bool described) const
    {
        Exercise exercise;
        exercise.id = QUuid::createUuid();
        exercise.name = name;
        exercise.date = m_start.addSecs(-60 * minutesBefore);
        exercise.duration = 30;
        exercise.type = described ? ExerciseType::custom : ExerciseType::running;
        if (described)
            exercise.text = name + QStringLiteral(" for half an hour");
        exercise.intensity = 0.5;
        exercise.met = 8;
        exercise.weight = 70;
        return exercise;
    }

    // The runs, by family.
    Run run(const QString &family) const
    {
        Run r;
        const QString home = focus(QStringLiteral("panel"), QStringLiteral("Home page"));
        if (family == QLatin1String("intro")) {
            // A new user's first page: Tab reaches the slides, goes on past them, and back to
            // them, each time heard under their name.
            r.signedIn = false;
            const QString slides = focus(QStringLiteral("page tab list"), QStringLiteral("Introduction"));
            const QString after = QStringLiteral("focus:|push button|*");
            r.move(QStringLiteral("focus:|panel|*"), QStringLiteral("keys:Tab"), slides);
            r.then(QStringLiteral("keys:Tab"), after);
            r.then(QStringLiteral("keys:shift+Tab"), slides);
            r.then(QStringLiteral("keys:Tab"), after);
            r.then(QStringLiteral("keys:shift+Tab"), slides);
        } else if (family == QLatin1String("food menu")) {
            // Three foods, each deleted from its page's menu: the entry chosen by Return, by
            // the reader's Press, by a click. The keyboard goes from the entry to the row that
            // took the deleted one's place (the Home tab once none is left), never through the menu as
            // it closes.
            const Food foods[] = { foodNamed(QStringLiteral("Oat porridge"), 30),
                foodNamed(QStringLiteral("Green salad"), 20), foodNamed(QStringLiteral("Apple pie"), 10) };
            r.prepare = [foods](AppContext &context) {
                for (const Food &food : foods)
                    FoodActionsCoreData::addFood(context.store(), food);
            };
            const QString button = focus(QStringLiteral("push button"), QStringLiteral("More actions"));
            const QString menu = focus(QStringLiteral("popup menu"), QStringLiteral("More actions"));
            const QString entry = focus(QStringLiteral("menu item"), QStringLiteral("Delete Food"));
            const QString row = QStringLiteral("focus:|push button|*");
            const QStringList ways { QStringLiteral("keys:Return"),
                QStringLiteral("Press:menu item|Delete Food"),
                QStringLiteral("click:menu item|Delete Food") };
            QString after = home;
            for (qsizetype i = 0; i < ways.size(); ++i) {
                const QString name = foods[2 - i].name;
                // The first row by the reader; the next ones have the keyboard already.
                if (i == 0)
                    r.move(after, QStringLiteral("SetFocus:push button|%1*").arg(name),
                        QStringLiteral("focus:|push button|%1*").arg(name));
                r.move(i == 0 ? r.moves.constLast().landing : after, QStringLiteral("keys:Return"),
                    focus(QStringLiteral("panel"), QStringLiteral("Food details: ") + name));
                r.then(QStringLiteral("keys:Tab Tab"), button);
                r.then(QStringLiteral("keys:Return"), menu);
                r.then(QStringLiteral("keys:Down"), entry);
                // The last food gone, the list has no row left: the Home tab has it.
                r.then(ways.at(i),
                    i + 1 < ways.size() ? row : focus(QStringLiteral("page tab"), QStringLiteral("Home")));
                after = row;
            }
        } else if (family == QLatin1String("exercise menu")) {
            // Six workouts, each deleted from its page's menu: a run's intensity page and a
            // described workout's page, the entry chosen by Return, by the reader's Press, by
            // a click. As with a food, the keyboard goes from the entry to the row that took
            // the deleted one's place (the Home tab once none is left), never through the menu
            // as it closes.
            const std::pair<const char *, bool> kinds[]
                = { { "Hill run", false }, { "Swim laps", true }, { "Track run", false },
                      { "Yoga class", true }, { "Easy run", false }, { "Rowing session", true } };
            QList<Exercise> exercises;
            for (const auto &[name, described] : kinds)
                exercises << exerciseNamed(
                    QString::fromLatin1(name), 10 * int(exercises.size() + 1), described);
            r.prepare = [exercises](AppContext &context) {
                for (const Exercise &exercise : exercises)
                    ExerciseActions::addExercise(context.store(), exercise);
            };
            const QString button = focus(QStringLiteral("push button"), QStringLiteral("More options"));
            const QString menu = focus(QStringLiteral("popup menu"), QStringLiteral("More options"));
            const QString entry = focus(QStringLiteral("menu item"), QStringLiteral("Delete Exercise"));
            const QString row = QStringLiteral("focus:|push button|*");
            const QStringList ways { QStringLiteral("keys:Return"),
                QStringLiteral("Press:menu item|Delete Exercise"),
                QStringLiteral("click:menu item|Delete Exercise") };
            // The newest first: each one deleted is the top row, the next kind's below it.
            for (qsizetype i = 0; i < exercises.size(); ++i) {
                const QString name = exercises.at(i).nameText();
                if (i == 0)
                    r.move(home, QStringLiteral("SetFocus:push button|%1*").arg(name),
                        QStringLiteral("focus:|push button|%1*").arg(name));
                r.then(QStringLiteral("keys:Return"), QStringLiteral("focus:|*"));
                r.then(QStringLiteral("SetFocus:push button|More options"), button);
                r.then(QStringLiteral("keys:Return"), menu);
                r.then(QStringLiteral("keys:Down"), entry);
                r.then(ways.at(i % ways.size()),
                    i + 1 < exercises.size() ? row
                                             : focus(QStringLiteral("page tab"), QStringLiteral("Home")));
            }
        } else if (family == QLatin1String("said: exercises")) {
            // Eight workouts, runs (the intensity page) and described ones (their page holds
            // the text) in turn, each deleted from its page's menu, the entry chosen by
            // Return, Space, the reader's Press and a click, each way on both pages: each is
            // said by its name, once, as a deleted food is, and the keyboard lands once, on
            // the row that took its place (the Home tab once none is left).
            const std::pair<const char *, bool> kinds[] = { { "Hill run", false }, { "Swim laps", true },
                { "Track run", false }, { "Yoga class", true }, { "Rowing session", true },
                { "Easy run", false }, { "Cycling tour", true }, { "Long run", false } };
            QList<Exercise> exercises;
            for (const auto &[name, described] : kinds)
                exercises << exerciseNamed(
                    QString::fromLatin1(name), 10 * int(exercises.size() + 1), described);
            r.prepare = [exercises](AppContext &context) {
                for (const Exercise &exercise : exercises)
                    ExerciseActions::addExercise(context.store(), exercise);
            };
            const QString button = focus(QStringLiteral("push button"), QStringLiteral("More options"));
            const QString menu = focus(QStringLiteral("popup menu"), QStringLiteral("More options"));
            const QString entry = focus(QStringLiteral("menu item"), QStringLiteral("Delete Exercise"));
            const QStringList ways { QStringLiteral("keys:Return"), QStringLiteral("keys:space"),
                QStringLiteral("Press:menu item|Delete Exercise"),
                QStringLiteral("click:menu item|Delete Exercise") };
            for (qsizetype i = 0; i < exercises.size(); ++i) {
                const QString name = exercises.at(i).nameText();
                if (i == 0)
                    r.move(home, QStringLiteral("SetFocus:push button|%1*").arg(name),
                        QStringLiteral("focus:|push button|%1*").arg(name));
                r.then(QStringLiteral("keys:Return"), QStringLiteral("focus:|*"));
                r.then(QStringLiteral("SetFocus:push button|More options"), button);
                r.then(QStringLiteral("keys:Return"), menu);
                r.then(QStringLiteral("keys:Down"), entry);
                r.then(ways.at(i % ways.size()),
                    i + 1 < exercises.size() ? QStringLiteral("focus:|push button|*")
                                             : focus(QStringLiteral("page tab"), QStringLiteral("Home")));
                r.moves.last().said = QStringList { notice(name + QStringLiteral(" deleted")) };
            }
        } else if (family == QLatin1String("said: foods")) {
            // The same for four foods, each way once: said by their names.
            QList<Food> foods;
            for (const char *name : { "Oat porridge", "Green salad", "Apple pie", "Lentil soup" })
                foods << foodNamed(QString::fromLatin1(name), 10 * int(foods.size() + 1));
            r.prepare = [foods](AppContext &context) {
                for (const Food &food : foods)
                    FoodActionsCoreData::addFood(context.store(), food);
            };
            const QString button = focus(QStringLiteral("push button"), QStringLiteral("More actions"));
            const QString menu = focus(QStringLiteral("popup menu"), QStringLiteral("More actions"));
            const QString entry = focus(QStringLiteral("menu item"), QStringLiteral("Delete Food"));
            const QStringList ways { QStringLiteral("keys:Return"), QStringLiteral("keys:space"),
                QStringLiteral("Press:menu item|Delete Food"),
                QStringLiteral("click:menu item|Delete Food") };
            for (qsizetype i = 0; i < foods.size(); ++i) {
                const QString name = foods.at(i).name;
                if (i == 0)
                    r.move(home, QStringLiteral("SetFocus:push button|%1*").arg(name),
                        QStringLiteral("focus:|push button|%1*").arg(name));
                r.then(QStringLiteral("keys:Return"),
                    focus(QStringLiteral("panel"), QStringLiteral("Food details: ") + name));
                r.then(QStringLiteral("keys:Tab Tab"), button);
                r.then(QStringLiteral("keys:Return"), menu);
                r.then(QStringLiteral("keys:Down"), entry);
                r.then(ways.at(i),
                    i + 1 < foods.size() ? QStringLiteral("focus:|push button|*")
                                         : focus(QStringLiteral("page tab"), QStringLiteral("Home")));
                r.moves.last().said = QStringList { notice(name + QStringLiteral(" deleted")) };
            }
        } else if (family.startsWith(QLatin1String("start: "))) {
            // An alert open as the window first shows: told, then its default button takes
            // the keyboard once the window is active, heard once; Return answers it, and the
            // keyboard lands once, on the screen beneath.
            const QString ok = focus(QStringLiteral("push button"), QStringLiteral("OK"));
            const QString active = QStringLiteral("window:activate|frame|Brivo|0");
            const QString shown = QStringLiteral("object:state-changed:showing|alert|%1|1");
            if (family == QLatin1String("start: new version")) {
                // An earlier run fetched a remote configuration that names a newer version.
                r.leave = [](const QString &root) {
                    const QString source = root + QStringLiteral("/newer.json");
                    QFile file(source);
                    [&] { QVERIFY(file.open(QIODevice::WriteOnly)); }();
                    file.write(R"json({"force_update_current_version": "99.0.0(1)"})json");
                    file.close();
                    qputenv("BRIVO_REMOTE_CONFIG_SOURCE", source.toLocal8Bit());
                    const auto unset = qScopeGuard([] { qunsetenv("BRIVO_REMOTE_CONFIG_SOURCE"); });
                    RemoteConfigClient earlier;
                    bool fetched = false;
                    earlier.fetch(std::chrono::seconds(0),
                        [&](RemoteConfigClient::FetchStatus status, const std::optional<QString> &) {
                            fetched = status == RemoteConfigClient::FetchStatus::Success;
                        });
                    [&] { QTRY_VERIFY(fetched); }();
                    earlier.activate();
                    return QStringList { QStringLiteral("BRIVO_REMOTE_CONFIG_SOURCE=") + source };
                };
                r.startAfter = QStringList { shown.arg(QStringLiteral("New version available")), active };
                r.startFocus = focus(QStringLiteral("push button"), QStringLiteral("Later"));
                r.move(r.startFocus, QStringLiteral("keys:Return"), home);
            } else {
                // A meal the last run was saving when it stopped, over home or over a new
                // user's onboarding.
                const QDateTime at = m_start.addSecs(-600);
                r.leave = [at](const QString &) {
                    leaveAMealNotSaved(at);
                    return QStringList();
                };
                r.signedIn = family != QLatin1String("start: meal not saved, new user");
                r.startAfter
                    = QStringList { shown.arg(QStringLiteral("Not saved when Brivo stopped")), active };
                r.startFocus = ok;
                r.move(ok, QStringLiteral("keys:Return"),
                    r.signedIn
                        ? home
                        : focus(QStringLiteral("panel"), QStringLiteral("Calorie tracking made easy")));
            }
        } else if (family == QLatin1String("home again")) {
            // Home each time it appears (the start, back from a page, back from another
            // tab) tells of no alert without words: the run's own check, after each move.
            const Exercise run = exerciseNamed(QStringLiteral("Hill run"), 10, false);
            r.prepare = [run](AppContext &context) { ExerciseActions::addExercise(context.store(), run); };
            const QString row = QStringLiteral("focus:|push button|Hill run*");
            r.move(home, QStringLiteral("SetFocus:push button|Hill run*"), row);
            r.then(QStringLiteral("keys:Return"), QStringLiteral("focus:|*"));
            r.then(QStringLiteral("keys:Escape"), row);
            const QString analytics = focus(QStringLiteral("layered pane"), QStringLiteral("Analytics page"));
            r.then(QStringLiteral("Press:page tab|Analytics"), analytics);
            r.then(QStringLiteral("Press:page tab|Home"), row);
            r.then(QStringLiteral("Press:page tab|Analytics"), analytics);
        } else if (family == QLatin1String("goals")) {
            // Adjust Goals: the questionnaire stepped forward by the reader's Press and back by
            // Esc, Alt+Left and a click on Back, each step heard once; then a goal typed and
            // Done clicked, pressed by the reader and pressed by the keyboard: the keyboard
            // stays in (or comes back to) the box, and Tab goes on from there each time.
            const QString page = focus(QStringLiteral("panel"), QStringLiteral("Adjust Goals"));
            const QString generate
                = focus(QStringLiteral("push button"), QStringLiteral("Auto Generate Goals"));
            const QString workouts
                = focus(QStringLiteral("panel"), QStringLiteral("How many workouts do you do per week?"));
            const QString second = QStringLiteral("focus:|panel|*");
            r.move(home, QStringLiteral("Press:page tab|Settings"), QString());
            r.move(QString(), QStringLiteral("Press:push button|Adjust goals"), page);
            r.then(QStringLiteral("SetFocus:push button|Auto Generate Goals"), generate);
            r.then(QStringLiteral("keys:Return"), workouts);
            r.then(QStringLiteral("Press:push button|Next"), second);
            r.then(QStringLiteral("Press:push button|Next"), second);
            r.then(QStringLiteral("keys:Escape"), second);
            r.then(QStringLiteral("keys:alt+Left"), workouts);
            r.then(QStringLiteral("Press:push button|Next"), second);
            r.then(QStringLiteral("click:push button|Back"), workouts);
            r.then(QStringLiteral("keys:Escape"), generate);
            const QString calories = focus(QStringLiteral("text"), QStringLiteral("Calorie goal"));
            const QString done = QStringLiteral("object:state-changed:showing|push button|Done|1");
            r.then(QStringLiteral("SetFocus:text|Calorie goal"), calories);
            r.then(QStringLiteral("keys:5"), QString());
            r.move(done, QStringLiteral("click:push button|Done"), QString());
            r.move(QString(), QStringLiteral("keys:Tab"),
                focus(QStringLiteral("text"), QStringLiteral("Protein goal")));
            r.then(QStringLiteral("keys:5"), QString());
            r.move(done, QStringLiteral("Press:push button|Done"), QString());
            // The reader's Press comes over the bus and keys over the display, in no set
            // order between them: Tab waits until the Press has acted and the bar has gone.
            r.move(QStringLiteral("object:state-changed:showing|push button|Done|0"),
                QStringLiteral("keys:Tab"), focus(QStringLiteral("text"), QStringLiteral("Carb goal")));
            // By the keyboard, for the same end: Done reached and pressed by Return gives the
            // keyboard back to the box once, and Tab goes on from there.
            r.then(QStringLiteral("keys:5"), QString());
            r.move(done, QStringLiteral("SetFocus:push button|Done"),
                focus(QStringLiteral("push button"), QStringLiteral("Done")));
            r.then(QStringLiteral("keys:Return"), focus(QStringLiteral("text"), QStringLiteral("Carb goal")));
            r.then(QStringLiteral("keys:Tab"), focus(QStringLiteral("text"), QStringLiteral("Fat goal")));
        } else if (family.startsWith(QLatin1String("delete account"))) {
            // Delete Account confirmed by Return, the reader's Press or a click: the keyboard
            // goes from "Delete" to the onboarding's first page once, never through the
            // settings page that goes with the account; what shows the deletion under way,
            // and that it is done, are told as notices.
            const QString way = family.section(QLatin1String(", "), 1);
            r.move(home, QStringLiteral("Press:page tab|Settings"), QString());
            r.move(QString(), QStringLiteral("SetFocus:push button|Delete Account"),
                focus(QStringLiteral("push button"), QStringLiteral("Delete Account")));
            r.then(QStringLiteral("keys:Return"),
                focus(QStringLiteral("push button"), QStringLiteral("Cancel")));
            r.then(QStringLiteral("SetFocus:push button|Delete"),
                focus(QStringLiteral("push button"), QStringLiteral("Delete")));
            const QString confirm = way == QLatin1String("Return") ? QStringLiteral("keys:Return")
                : way == QLatin1String("Press") ? QStringLiteral("Press:push button|Delete")
                                                : QStringLiteral("click:push button|Delete");
            r.then(confirm, focus(QStringLiteral("panel"), QStringLiteral("Calorie tracking made easy")));
            r.moves.last().said = QStringList { notice(QStringLiteral("Deleting your account")),
                notice(QStringLiteral("Account deleted")) };
        } else if (family == QLatin1String("camera tips")) {
            // The camera from the log-food popup, its first tips closed; then the scanning
            // tips opened by Return, the reader's Press and a click, closed by Esc and by a
            // click on their ✕: straight to the tips and straight back to "Scanning tips".
            const QString logFood = focus(QStringLiteral("push button"), QStringLiteral("Log food"));
            const QString tips = focus(QStringLiteral("dialog"), QStringLiteral("Best scanning practices"));
            const QString camera = focus(QStringLiteral("dialog"), QStringLiteral("Camera"));
            const QString button = focus(QStringLiteral("push button"), QStringLiteral("Scanning tips"));
            r.move(home, QStringLiteral("SetFocus:push button|Log food"), logFood);
            r.then(QStringLiteral("keys:Return"),
                focus(QStringLiteral("push button"), QStringLiteral("Log exercise")));
            r.then(QStringLiteral("keys:Tab Tab Tab Return"), QStringLiteral("focus:|*"));
            r.moves.last().landing = tips; // the cards passed on the way are counted apart
            r.then(QStringLiteral("keys:Escape"), camera);
            r.then(QStringLiteral("SetFocus:push button|Scanning tips"), button);
            r.then(QStringLiteral("keys:Return"), tips);
            r.then(QStringLiteral("keys:Escape"), button);
            r.then(QStringLiteral("Press:push button|Scanning tips"), tips);
            r.then(QStringLiteral("click:push button|Close tips"), button);
            r.then(QStringLiteral("click:push button|Scanning tips"), tips);
            r.then(QStringLiteral("keys:Escape"), button);
        }
        return r;
    }

    // Finding the summary's steps page, one way per run: a move of it as in a Run, and the
    // summary page whose pager a reader hears named as the keyboard comes into the summary
    // with that move (0: the move comes into none, the keyboard staying in it or out of it).
    // The cards are named from `day`, the figures home shows.
    struct PagerMove
    {
        Move move;
        int entersPage = 0;
    };
    static QList<PagerMove> pagerMoves(const QString &way, const DayFigures &day)
    {
        const QString home = focus(QStringLiteral("panel"), QStringLiteral("Home page"));
        // The first card of each page, for a new user: the calories left of the plan's goal,
        // and the steps card's cover while no health file is connected. A card's name is
        // what its model makes of the day's figures, and the button around it adds how it
        // acts.
        const QString adjust = QStringLiteral(". Adjust goals");
        const QString calories
            = focus(QStringLiteral("push button"), CaloriesCardFigures::compute(day).readerName + adjust);
        const QString fat = focus(QStringLiteral("push button"),
            MacroCardFigures::compute(day.nutrient(QStringLiteral("fat")).value_or(DayFigures::Nutrient {}))
                    .readerName(QStringLiteral("Fat"))
                + adjust);
        const QString connect = focus(
            QStringLiteral("push button"), QStringLiteral("Connect your health file to track your steps"));
        const QString toSteps = QStringLiteral("page tab|Steps and exercise, page 2 of 2");
        const QString toCalories = QStringLiteral("page tab|Calories and nutrients, page 1 of 2");
        QList<PagerMove> moves;
        const auto move
            = [&](const QString &after, const QString &action, const QString &landing, int entersPage) {
                  moves << PagerMove { Move { after, action, landing }, entersPage };
              };
        const auto then = [&](const QString &action, const QString &landing, int entersPage) {
            move(moves.constLast().move.landing, action, landing, entersPage);
        };
        if (way == QLatin1String("Tab")) {
            // From the top of the page: the streak chip, the week strip, into the summary on
            // its first card, on past its cards to the page dots' stop, named for the steps
            // page; Return turns to it, Tab past its cards reaches the stop again, named for
            // the first page, and Space turns back. Left and Right on a card still turn it.
            move(home, QStringLiteral("keys:Tab"),
                focus(QStringLiteral("push button"), QStringLiteral("Day streak 0")), 0);
            then(QStringLiteral("keys:Tab"),
                QStringLiteral("focus:|push button|Tuesday 12, today, selected|0"), 0);
            then(QStringLiteral("keys:Tab"), calories, 1);
            then(QStringLiteral("keys:Tab Tab Tab"), fat, 0);
            then(QStringLiteral("keys:Tab"), QStringLiteral("focus:|") + toSteps + QStringLiteral("|0"), 0);
            then(QStringLiteral("keys:Return"), connect, 2);
            // The burned-calories switch and its Done, the health card, then the dots' stop.
            then(QStringLiteral("keys:Tab Tab Tab Tab"),
                QStringLiteral("focus:|") + toCalories + QStringLiteral("|0"), 0);
            then(QStringLiteral("keys:space"), calories, 1);
            then(QStringLiteral("keys:Right"), connect, 0);
            then(QStringLiteral("keys:Left"), calories, 0);
        } else {
            // A reader's Press on a dot, or a click on it: the dot of the page on show turns
            // nothing; the other turns the pager and hands the keyboard to that page's first
            // card, heard once.
            const QString act
                = way == QLatin1String("reader") ? QStringLiteral("Press:") : QStringLiteral("click:");
            move(home, act + toCalories, QString(), 0);
            move(QString(), act + toSteps, connect, 2);
            then(act + toCalories, calories, 0);
            then(act + toSteps, connect, 0);
        }
        return moves;
    }

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed())
            qInfo().noquote() << "Heard:\n" << m_said;
        m_said.clear();
    }

    // Each move of a family heard as one focus event, on the named control it lands on (none
    // where the keyboard stays); nothing else takes the keyboard on the way.
    void eachMoveIsHeardOnce_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("the intro slides, Tab and Shift+Tab") << "intro";
        QTest::newRow("Delete Food from the food page's menu, each way") << "food menu";
        QTest::newRow("Delete Exercise from each workout page's menu, each way") << "exercise menu";
        QTest::newRow("Said: an exercise deleted from its page's menu, each way") << "said: exercises";
        QTest::newRow("Said: a food deleted from its page's menu, each way") << "said: foods";
        QTest::newRow("Start: a meal not saved, over home") << "start: meal not saved";
        QTest::newRow("Start: a meal not saved, over the onboarding") << "start: meal not saved, new user";
        QTest::newRow("Start: a new version") << "start: new version";
        QTest::newRow("Home again: back from a page and from a tab") << "home again";
        QTest::newRow("the goals questionnaire and Done, each way") << "goals";
        QTest::newRow("the scanning tips, each way") << "camera tips";
        for (const char *way : { "Return", "Press", "click" })
            QTest::addRow("Delete Account confirmed by %s", way)
                << QStringLiteral("delete account, %1").arg(way);
    }
    void eachMoveIsHeardOnce()
    {
        QFETCH(QString, family);
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));
        const Run r = run(family);
        QVERIFY(!r.moves.isEmpty());
        ScopedDataRoot root;
        if (r.signedIn)
            ReaderBus::signedIn(m_start, r.prepare);
        const QStringList environment = r.leave ? r.leave(root.path()) : QStringList();
        if (QTest::currentTestFailed())
            return;
        QList<ReaderBus::Step> steps;
        for (const Move &move : r.moves)
            steps << ReaderBus::Step { move.after, move.action };
        const QString last = r.moves.constLast().landing;
        const QStringList lines = ReaderBus::hear(QStringLiteral(BRIVO_APP_PATH), root.path(), m_start, steps,
            (last.endsWith(QLatin1Char('*')) ? QStringList() : QStringList { last })
                + r.moves.constLast().said,
            150, environment, told(r.startFocus, r.moves));
        m_said = lines.join(QLatin1Char('\n'));
        const QList<qsizetype> at = ReaderBus::acted(lines, steps);

        QStringList faults;
        if (!r.startFocus.isEmpty()) {
            // As the window comes up: one focus event, after what it waits for.
            QStringList heard;
            qsizetype landed = -1;
            const qsizetype started = at.constFirst() >= 0 ? at.constFirst() : lines.size();
            for (qsizetype j = 0; j < started; ++j) {
                if (!lines.at(j).startsWith(QLatin1String("focus:")))
                    continue;
                heard << lines.at(j);
                if (landed < 0)
                    landed = j;
            }
            QStringList late;
            for (const QString &line : r.startAfter) {
                const qsizetype where = lines.indexOf(line);
                if (where < 0 || where > landed)
                    late << line;
            }
            if (heard != QStringList { r.startFocus } || !late.isEmpty())
                faults << QStringLiteral("the start: heard [%1], not [%2]; [%3] not heard before it")
                              .arg(heard.join(QStringLiteral(", ")), r.startFocus,
                                  late.join(QStringLiteral(", ")));
        }
        // No alert comes on show without words, wherever the run went.
        for (const QString &line : lines) {
            if (line == QLatin1String("object:state-changed:showing|alert||1"))
                faults << QStringLiteral("an alert without words: ") + line;
        }
        for (qsizetype i = 0; i < r.moves.size(); ++i) {
            const Move &move = r.moves.at(i);
            if (at.at(i) < 0) {
                // The run stopped before it: at a move that missed (said above, as the
                // listener heard it), or with nothing heard to act on.
                faults << move.action + QStringLiteral(" never acted");
                break;
            }
            const qsizetype end = i + 1 < at.size() && at.at(i + 1) >= 0 ? at.at(i + 1) : lines.size();
            QStringList heard;
            for (qsizetype j = at.at(i) + 1; j < end; ++j) {
                if (lines.at(j).startsWith(QLatin1String("focus:")))
                    heard << lines.at(j);
            }
            // The cards Tab passes on the way to the one chosen are moves of their own.
            heard = heard.mid(qMin(passedBy(move.action), heard.size()));
            const bool right = move.landing.isEmpty()
                ? heard.isEmpty()
                : heard.size() == 1 && matches(heard.constFirst(), move.landing);
            // Every focus event names what it lands on.
            bool named = true;
            for (const QString &line : std::as_const(heard))
                named = named && !line.section(QLatin1Char('|'), 2, 2).isEmpty();
            if (!right || !named)
                faults << QStringLiteral("%1: heard [%2], not [%3]")
                              .arg(move.action, heard.join(QStringLiteral(", ")), move.landing);
            if (!move.said.isEmpty()) {
                QStringList told;
                for (qsizetype j = at.at(i) + 1; j < end; ++j) {
                    if (isNotice(lines.at(j)))
                        told << lines.at(j);
                }
                if (told != move.said)
                    faults << QStringLiteral("%1: told [%2], not [%3]")
                                  .arg(move.action, told.join(QStringLiteral(", ")),
                                      move.said.join(QStringLiteral(", ")));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The summary's second page (steps, the health file's Connect, the Burned Calories
    // switch, the Health Score) is found without being told, by the keyboard, by a reader
    // and by the pointer: the page dots are named page tabs, one of them a Tab stop named
    // for the page not on show. Each move is heard as one focus event on where it lands; as
    // the keyboard comes into the summary the reader hears, once, the page shown, how many
    // there are and how to turn them, and never again while it stays in the summary.
    void theStepsPageIsFound_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("by Tab, Return and Space, there and back") << "Tab";
        QTest::newRow("by the reader's Press on a dot") << "reader";
        QTest::newRow("by a click on a dot") << "click";
    }
    void theStepsPageIsFound()
    {
        QFETCH(QString, way);
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));
        ScopedDataRoot root;
        // Nothing logged yet: the figures of the plan's goals alone.
        DayFigures day;
        ReaderBus::signedIn(m_start, [&day](AppContext &context) {
            const Preferences &preferences = context.preferences();
            day = DayFigures::of(preferences.dayGoals(), SummaryData {},
                burnedCaloriesAsPreferenceSays(preferences.isBurnedCalories()));
        });
        if (QTest::currentTestFailed())
            return;
        const QList<PagerMove> moves = pagerMoves(way, day);
        QList<ReaderBus::Step> steps;
        for (const PagerMove &each : moves)
            steps << ReaderBus::Step { each.move.after, each.move.action };
        QList<Move> landings;
        for (const PagerMove &each : moves)
            landings << each.move;
        const QStringList lines = ReaderBus::hear(QStringLiteral(BRIVO_APP_PATH), root.path(), m_start, steps,
            { moves.constLast().move.landing }, 150, {},
            QStringList { QStringLiteral("--context") } + told({}, landings));
        m_said = lines.join(QLatin1Char('\n'));
        const QList<qsizetype> at = ReaderBus::acted(lines, steps);
        QStringList faults;
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const Move &move = moves.at(i).move;
            if (at.at(i) < 0) {
                faults << move.action + QStringLiteral(" never acted");
                break;
            }
            const qsizetype end = i + 1 < at.size() && at.at(i + 1) >= 0 ? at.at(i + 1) : lines.size();
            QStringList heard;
            QStringList pager;
            for (qsizetype j = at.at(i) + 1; j < end; ++j) {
                if (lines.at(j).startsWith(QLatin1String("focus:")))
                    heard << lines.at(j);
                else if (lines.at(j).startsWith(QLatin1String("context|page tab list|Day summary, page")))
                    pager << lines.at(j);
            }
            // The cards Tab passes on the way are moves of their own, inside the summary.
            heard = heard.mid(qMin(passedBy(move.action), heard.size()));
            const bool landed = move.landing.isEmpty()
                ? heard.isEmpty()
                : heard.size() == 1 && matches(heard.constFirst(), move.landing);
            if (!landed)
                faults << QStringLiteral("%1: heard [%2], not [%3]")
                              .arg(move.action, heard.join(QStringLiteral(", ")), move.landing);
            const int page = moves.at(i).entersPage;
            const bool told = page == 0
                ? pager.isEmpty()
                : pager.size() == 1 && pager.constFirst().contains(QStringLiteral("page %1 of 2").arg(page))
                    && pager.constFirst().contains(QLatin1String("Left and Right"));
            if (!told)
                faults << QStringLiteral("%1: the summary told as [%2], %3")
                              .arg(move.action, pager.join(QStringLiteral(", ")),
                                  page == 0
                                      ? QStringLiteral("not at all")
                                      : QStringLiteral("once, on page %1 of 2 and how to turn").arg(page));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFocusHeard)
#include "tst_focusheard.moc"
