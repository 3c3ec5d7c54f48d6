/*
 * Edits a working copy of one exercise and writes it to the store only when asked. Buttons,
 * slider, chips and the minutes field all change m_exercise, and stateChanged makes the page read
 * the derived values again. Intensity and MET are set together, and the minutes text and the
 * duration likewise, so what is shown matches what is saved. save() and deleteExercise() go
 * through the logger, which reports failure by throwing StoreError; fail() then shows the reason
 * and the page stays.
 */
#include "activity/SetExerciseIntensityViewModel.h"

#include "activity/ExerciseMinutes.h"
#include "activity/ExerciseVariant.h"
#include "model/ExerciseTitle.h"
#include "platform/ConsoleLine.h"
#include "platform/Haptics.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "ui/PathModel.h"

#include <QTextStream>

SetExerciseIntensityViewModel::SetExerciseIntensityViewModel(QObject *parent)
    : QObject(parent)
    , m_ownLogger(std::make_unique<ExerciseLogger>())
    , m_logger(m_ownLogger.get())
{
    // Runs the default exercise through the setter so that the minutes text and slider agree with
    // it before a page supplies its own.
    setExercise(m_exercise);
}

SetExerciseIntensityViewModel::~SetExerciseIntensityViewModel() = default;

void SetExerciseIntensityViewModel::setExercise(const Exercise &exercise)
{
    // The whole page state starts over, including the focus and an old error. Both signals are
    // needed, since the kind's title and icon listen to exerciseChanged and the rest to
    // stateChanged.
    m_exercise = exercise;
    m_minutes = QString::number(exercise.duration);
    m_sliderValue = exercise.intensity;
    m_focused = false;
    m_error.clear();
    emit exerciseChanged();
    emit stateChanged();
}

void SetExerciseIntensityViewModel::setExerciseVariant(const QVariant &exercise)
{
    // A value that cannot be read as an exercise leaves the current one in place.
    if (const std::optional<Exercise> given = exerciseFromVariant(exercise))
        setExercise(*given);
}

void SetExerciseIntensityViewModel::setIsHereForEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    emit stateChanged();
}

void SetExerciseIntensityViewModel::setPathModel(PathModel *model)
{
    m_pathModel = model;
    emit collaboratorsChanged();
}

void SetExerciseIntensityViewModel::setHaptics(Haptics *haptics)
{
    m_haptics = haptics;
    emit collaboratorsChanged();
}

void SetExerciseIntensityViewModel::setLogger(ExerciseLogger *logger)
{
    m_logger = logger ? logger : m_ownLogger.get();
}

void SetExerciseIntensityViewModel::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    emit stateChanged();
}

QString SetExerciseIntensityViewModel::selectedLevel() const
{
    // The level is not stored but worked out from the intensity, so the slider and the level
    // buttons cannot disagree.
    return rawValue(Intensities::fromSliderValue(m_exercise.intensity));
}

QVariantList SetExerciseIntensityViewModel::levels() const
{
    const Intensity selected = Intensities::fromSliderValue(m_exercise.intensity);
    QVariantList rows;
    for (const Intensity level : Intensities::all())
        rows.append(QVariantMap { { QStringLiteral("level"), rawValue(level) },
            { QStringLiteral("title"), Intensities::title(level) },
            { QStringLiteral("description"), Intensities::description(level, m_exercise.type) },
            { QStringLiteral("selected"), level == selected } });
    return rows;
}

const QList<int> &SetExerciseIntensityViewModel::chipMinutes()
{
    static const QList<int> minutes { 15, 30, 60, 90 };
    return minutes;
}

QVariantList SetExerciseIntensityViewModel::durationChips() const
{
    QVariantList chips;
    // A chip is selected by comparing durations, so typing 30 lights the "30 mins" chip just as
    // tapping it does, and 45 lights none.
    for (const int minutes : chipMinutes())
        chips.append(QVariantMap { { QStringLiteral("minutes"), minutes },
            { QStringLiteral("label"), QString::number(minutes) + QStringLiteral(" mins") },
            { QStringLiteral("selected"), m_exercise.duration == minutes } });
    return chips;
}

QString SetExerciseIntensityViewModel::kindTitle() const
{
    return exerciseElement(m_exercise.type).title;
}

QString SetExerciseIntensityViewModel::kindIcon() const
{
    return exerciseElement(m_exercise.type).shownLogIcon();
}

QString SetExerciseIntensityViewModel::buttonLabel() const
{
    if (m_editing || m_focused)
        return QStringLiteral("Done");
    return QStringLiteral("Add");
}

bool SetExerciseIntensityViewModel::canSave() const
{
    return m_focused || saveBlockedReason().isEmpty();
}

QString SetExerciseIntensityViewModel::saveBlockedReason() const
{
    // Judged from the text as typed, not from m_exercise.duration, so the reason fits what the
    // field shows.
    return ExerciseMinutes::saveBlockedReason(m_minutes);
}

void SetExerciseIntensityViewModel::tap()
{
    if (m_haptics)
        m_haptics->impact(Haptics::Light);
}

void SetExerciseIntensityViewModel::selectIntensity(const QString &level)
{
    const std::optional<Intensity> chosen = fromRaw<Intensity>(level);
    if (!chosen)
        return;
    // Must be read before the intensity is overwritten below, or the comparison would never see a
    // change.
    const Intensity before = Intensities::fromSliderValue(m_exercise.intensity);
    const double x = Intensities::sliderValue(*chosen);
    // The MET depends on both kind and intensity, so it is recalculated with each new intensity;
    // otherwise the exercise would be saved with the old one.
    m_exercise.met = MetCalculations::met(m_exercise.type, x);
    m_exercise.intensity = x;
    m_sliderValue = x;
    // A button press always taps once, even on the level already selected; a change of level adds
    // a second tap.
    tap();
    // The level watch taps once more when the level really changes.
    if (*chosen != before)
        tap();
    emit stateChanged();
}

// Dragging within one level updates intensity and MET silently; only crossing into another level
// taps.
void SetExerciseIntensityViewModel::sliderChanged(double x)
{
    const Intensity before = Intensities::fromSliderValue(m_exercise.intensity);
    m_exercise.met = MetCalculations::met(m_exercise.type, x);
    m_exercise.intensity = x;
    m_sliderValue = x;
    // One tap each time the level changes, whether by a button or a drag.
    if (Intensities::fromSliderValue(x) != before)
        tap();
    emit stateChanged();
}

void SetExerciseIntensityViewModel::selectDuration(int minutes)
{
    tap();
    m_exercise.duration = minutes;
    // Goes through the same path as typing, so a chip also rewrites the field: 30 becomes the text
    // "30", which is parsed back into the duration.
    minutesChanged(QString::number(m_exercise.duration));
}

void SetExerciseIntensityViewModel::minutesChanged(const QString &text)
{
    m_minutes = text;
    m_exercise.duration = ExerciseMinutes::duration(text);
    emit stateChanged();
}

void SetExerciseIntensityViewModel::say(const QString &text)
{
    if (m_pathModel)
        m_pathModel->say(text);
}

void SetExerciseIntensityViewModel::pop(int pages)
{
    if (m_pathModel)
        m_pathModel->removeLast(pages);
}

// The console gets the store's own description, while the page and the spoken message get the
// wording meant for users, led by what failed.
void SetExerciseIntensityViewModel::fail(const QString &what, const StoreError &error)
{
    printLine(QStringLiteral("Error ") + error.localizedDescription());
    m_error = what + StoreErrorText::forUser(error);
    emit stateChanged();
    // Told as a save is: the page stays, and a reader hears why instead of "saved".
    say(m_error);
}

void SetExerciseIntensityViewModel::save()
{
    tap();
    // While the minutes field has focus, the first press only ends it and writes nothing; a second
    // press saves. This must come before canSave(), which is true during focus whatever the
    // minutes are.
    if (m_focused) {
        setFocused(false);
        return;
    }
    if (!canSave())
        return;
    m_error.clear();
    try {
        if (m_editing) {
            // A throw here skips the message and the pop, so "Exercise updated" is said only after
            // the store has accepted the change.
            m_logger->update(m_exercise);
            say(QStringLiteral("Exercise updated"));
            pop(1);
            return;
        }
        printLine(QStringLiteral("trying to save"));
        m_logger->add(m_exercise);
        printLine(QStringLiteral("saved"));
        say(QStringLiteral("Exercise saved"));
        // A new exercise was reached through the chooser, so both that page and this one are left;
        // an edited one leaves a single page.
        pop(2);
    } catch (const StoreError &error) {
        fail(QStringLiteral("Not saved: "), error);
    }
}

void SetExerciseIntensityViewModel::deleteExercise()
{
    tap();
    try {
        m_logger->remove(m_exercise);
    } catch (const StoreError &error) {
        // Only a real failure stops here. An exercise the store does not have counts as deleted:
        // the error is logged, and the message and the pop follow as usual.
        if (!ExerciseLogger::isNotFound(error.code())) {
            fail(QStringLiteral("Not deleted: "), error);
            return;
        }
        printLine(QStringLiteral("Error ") + error.localizedDescription());
    }
    // Said as the page goes, as a deleted food is: the list it leaves for no longer shows it.
    say(ExerciseTitle::deleted(m_exercise));
    pop(1);
}

void SetExerciseIntensityViewModel::goBack()
{
    pop(1);
}
