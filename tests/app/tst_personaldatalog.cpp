/*
 * Runs the app's data paths with recognizable values while capturing its output, then searches the
 * captured text. Fakes for the backend, clock, scheduler, recognizer and microphone are put in
 * place before the parts that use them, so the run needs no real service or device. The capture
 * joins messages from the logging handler with text written straight to the output descriptors.
 * Two lists close the test: values that must be absent, and event lines that must be present,
 * which shows that the capture did record the run.
 */
#include "DrainEvents.h"
#include "FakeBackend.h"
#include "ManualScheduler.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/LogWithVoiceManager.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QDateTime kPersonalDataNow(QDate(2026, 6, 1), QTime(12, 30), QTimeZone::utc());

// Everything the process prints while it lives: every message through the message
// handler, and whatever is written straight to standard output or error.
class CapturedLog
{
public:
    CapturedLog()
    {
        m_file.open();
        // Text buffered before the capture goes to the real output first; otherwise a later flush
        // would put it in the file.
        std::fflush(stdout);
        std::fflush(stderr);
        // These duplicates keep the real outputs reachable, so that stop() can put them back after
        // the descriptors are pointed at the file.
        m_out = ::dup(STDOUT_FILENO);
        m_err = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
        m_messages.emplace();
    }
    // A check that failed while capturing left its message in the log: shown here.
    ~CapturedLog()
    {
        // A descriptor of -1 means stop() has already run, so a test that took its log prints
        // nothing here.
        if (m_out >= 0)
            std::fputs(stop().toLocal8Bit().constData(), stderr);
    }

    // Stops capturing; the whole log.
    QString stop()
    {
        // A second call skips the restoring and returns the same stored lines.
        if (m_out >= 0) {
            m_lines = m_messages->lines();
            m_messages.reset();
            // Flushing has to come before the descriptors are put back, or text still buffered
            // would reach the real output and be missing from the log.
            std::fflush(stdout);
            std::fflush(stderr);
            ::dup2(m_out, STDOUT_FILENO);
            ::dup2(m_err, STDERR_FILENO);
            ::close(m_out);
            ::close(m_err);
            m_out = m_err = -1;
            // Writing through the duplicated descriptors moved the file offset they share to the
            // end, so reading must start again from the beginning.
            m_file.seek(0);
            // The raw output follows all handler messages, so the order of the joined text is not
            // the order in which things were printed.
            m_lines.append(QString::fromUtf8(m_file.readAll()));
        }
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    QTemporaryFile m_file;
    // Optional so that the message capture can begin in the constructor's last step and end in
    // stop(), before the object itself goes away.
    std::optional<LogCapture> m_messages;
    QStringList m_lines;
    int m_out = -1;
    int m_err = -1;
};

// A recognizer that hears what the test says.
class PersonalDataRecognizer : public SpeechRecognizer
{
public:
    Authorization authorizationStatus() const override { return Authorization::authorized; }
    void requestAuthorization(std::function<void(Authorization)> answer) override
    {
        // Answers before returning, so the caller needs no event loop to learn the result.
        answer(Authorization::authorized);
    }
    bool isAvailable() const override { return true; }
    bool startAudio() override { return true; }
    void stopAudio() override { }
    void startRecognition() override { }
    void finishRecognition() override { }
    void hear(const QString &text, bool isFinal) { emit result(text, isFinal); }
};

class GrantedMicrophone : public MicrophoneAccess
{
public:
    Status status() const override { return Status::granted; }
};

} // namespace

// The user's own data never reaches the log: a run of the app that sets goals and
// answers, analyses a described meal with ingredients, saves it as a saved food, reads
// it back and takes dictation, with values nothing else could print. The log still says
// what happened.
class TestPersonalDataLog : public QObject
{
    Q_OBJECT

private slots:
    void userValuesStayOutOfTheLog()
    {
        ScopedDataRoot root;
        FakeBackend backend;
        QVERIFY(backend.start());
        // The calories are a number unlikely to occur by chance and are searched for later. The 1,
        // 2 and 3 are not, since such short digits can turn up in any log line.
        const QJsonObject ingredient { { "name", "Wombat Figs" }, { "calories", 602917 }, { "protein", 1 },
            { "carbs", 2 }, { "fats", 3 } };
        backend.setReply("/v2/describeMeal",
            FakeBackend::success({ { "name", "Quokka Tagine" }, { "calories", 731129 }, { "protein", 613457 },
                { "carbs", 827311 }, { "fats", 419283 }, { "servings", 1 },
                { "ingredients", QJsonArray { ingredient } } }));
        qputenv("BRIVO_BACKEND_BASE_URL", backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        FixedClock clock(kPersonalDataNow, QTimeZone::utc());
        // The installed clock and scheduler are locals of this test, reached through global
        // pointers; those are set back to null at the end, after the inner block has destroyed the
        // context.
        Clock::install(&clock);
        ManualScheduler scheduler(&clock);
        Shared<Scheduler>::set(&scheduler);
        // Debug messages of the app's categories are switched on, so the search covers the most
        // detailed output too.
        QLoggingCategory::setFilterRules(QStringLiteral("brivo.*.debug=true"));

        QString log;
        {
            // Declared before the context, so it is destroyed after it: if a check returns early,
            // what the context prints while closing is still captured and then shown.
            CapturedLog captured;
            AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
            Preferences &preferences = context.preferences();
            preferences.setCalorieGoal(274319);
            preferences.setProteinGoal(187163);
            preferences.setCarbsGoal(269147);
            preferences.setFatsGoal(833291);
            preferences.setWeight(131719);
            preferences.setGoal(121349);
            preferences.setSpecificDiet(SpecificDiet::pescatarian);
            preferences.setReasonNotToReachGoal(ReasonNotToReachGoal::lackOfMealInspiration);
            preferences.setTargetWantToAchieve(TargetWantToAchieved::staymotivated);

            PendingLogsViewModel &queue = *context.pendingLogs();
            queue.addTextFood(QStringLiteral("zanzibar quiche"), kPersonalDataNow);
            // The answer comes over a real local connection, so this waits in real time. The entry
            // then leaves the queue only after the manual scheduler is moved on by 300 ms, because
            // the fixed clock does not advance by itself.
            QTRY_VERIFY_WITH_TIMEOUT(queue.pendingFoods().constFirst().progress == 100, 10000);
            scheduler.advance(300ms);
            QVERIFY(drainUntil([&] { return queue.pendingFoods().isEmpty(); }));

            // Saved for later and read back, as the saved-foods list reads it.
            PersistenceController &store = context.store();
            const QList<FoodEntityPtr> foods
                = store.viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest());
            // One described meal must have become exactly one stored food, which makes the
            // constFirst() below valid.
            QCOMPARE(foods.size(), 1);
            const SavedFood saved = SavedFood::fromFood(*EntityConversions::food(*foods.constFirst()), false);
            SavedFoodActions::addSavedFood(store, saved);
            const SavedFoodEntityPtr row = SavedFoodActions::fetchSavedFood(store, *saved.id);
            QVERIFY(row);
            // The single ingredient from the backend's answer has survived the conversion to a
            // saved food, the store and the conversion back.
            QCOMPARE(EntityConversions::savedFood(*row).ingredients->size(), 1);

            // Dictation of another meal, partial and final.
            auto *recognizer = new PersonalDataRecognizer;
            GrantedMicrophone microphone;
            // The voice manager takes ownership of the recognizer; the raw pointer kept above is
            // for speaking through it while the manager lives.
            LogWithVoiceManager voice(std::unique_ptr<SpeechRecognizer>(recognizer), &microphone);
            voice.startTranscription();
            recognizer->hear(QStringLiteral("kohlrabi"), false);
            recognizer->hear(QStringLiteral("kohlrabi and marzipan"), true);
            // The final text replaces the partial one: the prompt is "kohlrabi and marzipan",
            // without a second "kohlrabi" in front.
            QCOMPARE(voice.prompt(), QStringLiteral("kohlrabi and marzipan"));
            voice.stopTranscription();
            // Work still queued gets to run, and to print, before the capture ends.
            drainEvents();
            log = captured.stop();
        }
        // An empty rule string drops the debug rule set above.
        QLoggingCategory::setFilterRules(QString());
        Shared<Scheduler>::set(nullptr);
        Clock::install(nullptr);
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");

        // What the user set, ate and said is not in the log...
        for (const char *value : { "274319", "187163", "269147", "833291", "131719", "121349", "pescatarian",
                 "lackOfMealInspiration", "staymotivated", "Quokka", "Wombat", "731129", "613457", "827311",
                 "419283", "602917", "zanzibar", "kohlrabi", "marzipan" })
            QVERIFY2(!log.contains(QLatin1String(value), Qt::CaseInsensitive), value);
        // ...while what happened is.
        for (const char *line : { "📊 Analytics profile: setting calorieGoal",
                 "📊 Analytics profile: setting specificDiet", "Answer from /v2/describeMeal: HTTP 200",
                 "Ingredients -> 1 ingredients", "Result (", "Is final true" })
            QVERIFY2(log.contains(QString::fromUtf8(line)), line);
    }
};

// The test creates no window, so it runs on a core application without a GUI platform.
QTEST_GUILESS_MAIN(TestPersonalDataLog)
#include "tst_personaldatalog.moc"
