/*
 * Holds the typed description of a workout and hands it to the analysis queue, or deletes the
 * workout it re-describes. Whether m_exercise is set decides the button's title, whether submit()
 * first takes an old entry out of the day's log, and how many pages goBack() pops. prepare() fills
 * the page when it is shown; submit() and deleteExercise() then end in goBack(), except when a
 * deletion fails or there is nothing to delete. The collaborators are set from outside and tested
 * before use.
 */
#include "activity/LogExerciseWithTextViewModel.h"

#include "activity/ExerciseVariant.h"
#include "backend/PendingLogsViewModel.h"
#include "model/ExerciseTitle.h"
#include "model/Numbers.h"
#include "platform/ConsoleLine.h"
#include "platform/Haptics.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QRandomGenerator>
#include <QTextStream>

namespace {

// Spaces and tabs off both ends; line breaks stay.
QString trimmedBlanks(const QString &text)
{
    // The two indexes close in from both ends, and from < to stops them on a text of blanks alone,
    // which gives an empty text. For example, " run " becomes "run", while "run" followed by a
    // line break is unchanged. The category test also takes in other Unicode spaces, such as the
    // no-break space.
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank
        = [](QChar c) { return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space; };
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}
} // namespace

// m_logger takes its pointer from m_ownLogger, which works because m_ownLogger is declared first
// and so is initialised first. Keep that order in the class. bounded(count) yields 0 to count - 1,
// so each draw is a valid index into the examples.
LogExerciseWithTextViewModel::LogExerciseWithTextViewModel(QObject *parent)
    : QObject(parent)
    , m_ownLogger(std::make_unique<ExerciseLogger>())
    , m_logger(m_ownLogger.get())
    , m_pick([](int count) { return int(QRandomGenerator::global()->bounded(count)); })
{
}

LogExerciseWithTextViewModel::~LogExerciseWithTextViewModel() = default;

const QStringList &LogExerciseWithTextViewModel::examples()
{
    static const QStringList list {
        QStringLiteral("Swam laps in the pool for 30 mins, legs exhausted"),
        QStringLiteral("Brisk walked and climbed stairs for 45 mins, legs slightly tired"),
        QStringLiteral("Hiked a steep trail for 1 hour, lungs and legs burned"),
        QStringLiteral("Cycled hills for 50 mins, quads on fire"),
        QStringLiteral("HIIT for 20 mins, 5/10 intensity"),
        QStringLiteral("Ran 5 miles in 40 mins, sweating heavily"),
        QStringLiteral("Leg strength training for 35 mins, 9/10 intensity"),
        QStringLiteral("Dance cardio for 45 mins, 4/10 intensity"),
        QStringLiteral("Ran 10 miles in 1.5 hours, legs heavy"),
        QStringLiteral("Stair climbing for 25 mins, thighs burning"),
        QStringLiteral("Lifted weights for 40 mins, drenched in sweat"),
        QStringLiteral("Played basketball for 1 hour, fairly intense"),
        QStringLiteral("Parasailing for 30 mins, core and arms strained"),
        QStringLiteral("Yoga for 60 mins, stretched and relaxed"),
        QStringLiteral("Rock climbing for 45 mins, not too tiring"),
        QStringLiteral("Pilates for 50 mins, core and flexibility improved"),
        QStringLiteral("Rowed for 30 mins, arms and back tired"),
        QStringLiteral("Boxing for 35 mins, arms very sore"),
        QStringLiteral("Paddleboarding for 1 hour, 2/10 intensity"),
        QStringLiteral("Stairmaster for 30 mins, legs pushed to their limit"),
        QStringLiteral("Stretching for 20 mins, relaxed and limber"),
        QStringLiteral("Leisure bike ride for 30 mins, felt refreshed"),
        QStringLiteral("Walked dog for 25 mins, light exercise"),
        QStringLiteral("Morning yoga for 15 mins, relaxing"),
        QStringLiteral("Relaxing swim for 20 mins, felt refreshed"),
    };
    return list;
}

void LogExerciseWithTextViewModel::setExercise(const std::optional<Exercise> &exercise)
{
    m_exercise = exercise;
    emit exerciseChanged();
    // The prompt itself is unchanged, but isSubmittable compares it with the exercise's text and
    // is announced through promptChanged, so bindings need this signal too.
    emit promptChanged();
}

QVariant LogExerciseWithTextViewModel::exerciseVariant() const
{
    return m_exercise ? QVariant::fromValue(*m_exercise) : QVariant::fromValue(nullptr);
}

void LogExerciseWithTextViewModel::setExerciseVariant(const QVariant &exercise)
{
    setExercise(exerciseFromVariant(exercise));
}

void LogExerciseWithTextViewModel::setPrompt(const QString &prompt)
{
    // An equal text emits nothing, which keeps a field that writes back what it was just given
    // from going round in circles.
    if (m_prompt == prompt)
        return;
    m_prompt = prompt;
    emit promptChanged();
}

// A new description, or a workout stored without text, needs only a prompt that is not empty. A
// re-described workout must differ from its stored text by more than blanks at the ends: "Ran 5
// miles " against "Ran 5 miles" counts as unchanged.
bool LogExerciseWithTextViewModel::isSubmittable() const
{
    if (m_prompt.isEmpty())
        return false;
    if (!m_exercise || !m_exercise->text)
        return true;
    return trimmedBlanks(m_prompt) != trimmedBlanks(*m_exercise->text);
}

QString LogExerciseWithTextViewModel::buttonTitle() const
{
    return (m_exercise ? QStringLiteral("Edit") : QStringLiteral("Add")) + QStringLiteral(" Exercise");
}

void LogExerciseWithTextViewModel::setPathModel(PathModel *model)
{
    m_pathModel = model;
    emit collaboratorsChanged();
}

PendingLogsViewModel *LogExerciseWithTextViewModel::pendingLogs() const
{
    return m_pendingLogs;
}

void LogExerciseWithTextViewModel::setPendingLogs(PendingLogsViewModel *queue)
{
    m_pendingLogs = queue;
    emit collaboratorsChanged();
}

void LogExerciseWithTextViewModel::setSelectedDay(SelectedDayModel *model)
{
    m_selectedDay = model;
    emit collaboratorsChanged();
}

void LogExerciseWithTextViewModel::setPreferences(Preferences *preferences)
{
    m_preferences = preferences;
    emit collaboratorsChanged();
}

void LogExerciseWithTextViewModel::setDailyLogs(QObject *dailyLogs)
{
    m_dailyLogs = dailyLogs;
    emit collaboratorsChanged();
}

void LogExerciseWithTextViewModel::setHaptics(Haptics *haptics)
{
    m_haptics = haptics;
    emit collaboratorsChanged();
}

void LogExerciseWithTextViewModel::setLogger(ExerciseLogger *logger)
{
    // Null brings back the page's own logger, so m_logger is never null and deleteExercise() can
    // use it untested.
    m_logger = logger ? logger : m_ownLogger.get();
}

qint64 LogExerciseWithTextViewModel::weightInKilograms(const Preferences &preferences)
{
    // The fraction is cut off, not rounded: 180 pounds is about 81.65 kilograms and gives 81.
    return Numbers::truncateToInt64(
        BodyMeasures::body(preferences).exact(BodyMeasures::Quantity::weight, MeasurementType::metric));
}

void LogExerciseWithTextViewModel::tap()
{
    if (m_haptics)
        m_haptics->impact(Haptics::Light);
}

void LogExerciseWithTextViewModel::prepare()
{
    const QStringList &list = examples();
    const int index = m_pick ? m_pick(int(list.size())) : 0;
    // A replaced picker may return anything, so its index is clamped: with 25 examples, 30 becomes
    // 24 and -1 becomes 0. With no picker set, the first example is taken.
    m_workout = list.value(qBound(0, index, int(list.size()) - 1));
    emit workoutChanged();
    // The stored text replaces whatever the prompt held, so a re-described workout starts out not
    // submittable until it is edited.
    if (m_exercise && m_exercise->text)
        setPrompt(*m_exercise->text);
}

void LogExerciseWithTextViewModel::submit()
{
    tap();
    if (isSubmittable()) {
        // The log is a plain QObject called by method name, so removeExercise must stay invokable
        // and take one QString; a mismatch shows up only at run time, not when compiling.
        if (m_exercise && m_dailyLogs)
            QMetaObject::invokeMethod(m_dailyLogs, "removeExercise", Q_ARG(QString, m_exercise->idText()));
        const QDateTime date
            = m_selectedDay ? m_selectedDay->selectedDate() : SelectedDayModel::dateForDayOffset(0);
        const qint64 weight = m_preferences ? weightInKilograms(*m_preferences) : 0;
        // A receiver set through setSubmit() takes precedence, and the queue is then not called.
        // Both get the old exercise too, so they can tell a re-description from a new entry.
        if (m_submit)
            m_submit(m_prompt, date, weight, m_exercise);
        else if (m_pendingLogs)
            m_pendingLogs->addExercise(m_prompt, date, weight, m_exercise);
    }
    // Reached with an empty or unchanged prompt as well: the button then simply closes the page.
    goBack();
}

void LogExerciseWithTextViewModel::deleteExercise()
{
    if (!m_exercise)
        return;
    tap();
    try {
        m_logger->remove(*m_exercise);
    } catch (const StoreError &error) {
        printLine(QStringLiteral("Error ") + error.localizedDescription());
        // A workout the store no longer has is already in the state the user asked for, so that
        // error is only logged and the page closes as after a deletion.
        if (!ExerciseLogger::isNotFound(error.code())) {
            m_error = QStringLiteral("Not deleted: ") + StoreErrorText::forUser(error);
            emit errorMessageChanged();
            // The page stays with its reason, which a reader hears as any result.
            if (m_pathModel)
                m_pathModel->say(m_error);
            return;
        }
    }
    // Said as the page goes, as a deleted food is: the list it leaves for no longer shows it.
    if (m_pathModel)
        m_pathModel->say(ExerciseTitle::deleted(*m_exercise));
    goBack();
}

void LogExerciseWithTextViewModel::goBack()
{
    // The count is read from m_exercise at this moment, so the exercise must not be reset before
    // the page has been left.
    if (m_pathModel)
        m_pathModel->removeLast(m_exercise ? 1 : 2);
}
