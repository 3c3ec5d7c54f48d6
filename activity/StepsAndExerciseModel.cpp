/*
 * Turns the inputs set from outside into the values the card shows. Each setter stores its input
 * and calls changed(), which emits inputsChanged at once and queues one inputsSettled for the
 * whole batch. The derived values are computed from the stored inputs at every read and not
 * cached, so a read between two setters sees a mix of new and old inputs. Bars, letters and spoken
 * summary share one order, with the selected day last.
 */
#include "activity/StepsAndExerciseModel.h"

#include "activity/ExerciseKinds.h"
#include "activity/ExerciseVariant.h"
#include "activity/HealthDataRepository.h"
#include "platform/UrlOpener.h"

#include <algorithm>

void StepsAndExerciseModel::changed()
{
    // Posted before the change is told, so it comes ahead of whatever the change itself
    // sets off for later (the keyboard leaving a control the change hid).
    if (!m_settlePending) {
        // Folds later changes into the call already queued: three setters run in one event handler
        // give three inputsChanged but one inputsSettled.
        m_settlePending = true;
        // With the model as context object, Qt drops the queued call if the model is destroyed
        // first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the signal, so that an input set by a slot of inputsSettled
                // queues a new round.
                m_settlePending = false;
                emit inputsSettled();
            },
            Qt::QueuedConnection);
    }
    emit inputsChanged();
}

void StepsAndExerciseModel::setPermissionStatus(const QString &status)
{
    // Stored without comparing, here as in the other setters, so writing an equal value notifies
    // too.
    m_status = status;
    changed();
}

void StepsAndExerciseModel::setSelectedDaySteps(qint64 steps)
{
    m_steps = steps;
    changed();
}

void StepsAndExerciseModel::setWeekSteps(const QVariantList &steps)
{
    m_weekSteps = steps;
    changed();
}

void StepsAndExerciseModel::setSelectedWeekdayIndex(const QVariant &index)
{
    m_weekday = index;
    changed();
}

void StepsAndExerciseModel::setSummaryValue(const QVariant &summary)
{
    m_summary = SummaryData::fromQml(summary);
    changed();
}

void StepsAndExerciseModel::setExercises(const QVariantList &exercises)
{
    m_exercises = exercises;
    changed();
}

void StepsAndExerciseModel::setUrlOpener(UrlOpener *opener)
{
    // Kept in a QPointer: the model does not own the opener, and the pointer turns null when the
    // opener is destroyed.
    m_opener = opener;
    changed();
}

void StepsAndExerciseModel::setHealthFilePath(const QString &path)
{
    m_healthFile = path;
    changed();
}

void StepsAndExerciseModel::setLocale(const QLocale &locale)
{
    m_locale = locale;
    changed();
}

QVariantList StepsAndExerciseModel::barFractions() const
{
    QList<double> counts;
    // Missing days count as 0 and entries past the seventh are ignored, so max_element below never
    // gets an empty range.
    for (int i = 0; i < 7; ++i)
        counts.append(i < m_weekSteps.size() ? m_weekSteps[i].toDouble() : 0.0);
    const double largest = *std::max_element(counts.cbegin(), counts.cend());
    QVariantList fractions;
    // Counts of 0, 2000 and 4000 give 0, 0.5 and 1. The test for a largest below 1 also keeps a
    // week without steps from dividing 0 by 0.
    for (const double count : counts)
        fractions.append(largest < 1 ? 0.0 : count / largest);
    return fractions;
}

QStringList StepsAndExerciseModel::weekdayLetters(const QLocale &locale, std::optional<int> index)
{
    return weekdays(locale, index, QLocale::NarrowFormat);
}

QStringList StepsAndExerciseModel::weekdays(
    const QLocale &given, std::optional<int> index, QLocale::FormatType format)
{
    // The C locale names days by number; letters and names read better.
    const QLocale locale = given.language() == QLocale::C ? QLocale(QLocale::English) : given;
    // Sunday first: Qt numbers the days from Monday (1) to Sunday (7).
    QStringList symbols { locale.dayName(7, format) };
    for (int day = 1; day <= 6; ++day)
        symbols.append(locale.dayName(day, format));
    const int k = index.value_or(0);
    if (k < 0 || k > 6)
        return symbols;
    // With k = 3 (Wednesday), the first part is Thursday to Saturday and the second Sunday to
    // Wednesday. With k = 6 the first part is empty and the order stays Sunday to Saturday.
    return symbols.mid(k + 1) + symbols.mid(0, k + 1);
}

std::optional<int> StepsAndExerciseModel::weekdayIndex() const
{
    bool ok = false;
    const int index = m_weekday.toInt(&ok);
    // A failed conversion yields 0, which is also Sunday's index, so absence has to be told by
    // these checks and not by the number.
    const bool present = m_weekday.isValid() && !m_weekday.isNull() && ok;
    return present ? std::optional<int>(index) : std::nullopt;
}

QStringList StepsAndExerciseModel::weekdayLetters() const
{
    return weekdayLetters(m_locale, weekdayIndex());
}

QString StepsAndExerciseModel::weekSummary() const
{
    if (coverShown())
        return {};
    const QStringList names = weekdays(m_locale, weekdayIndex(), QLocale::LongFormat);
    QStringList days;
    for (int i = 0; i < 7; ++i)
        days.append(names.value(i) + QLatin1Char(' ')
            + QString::number(i < m_weekSteps.size() ? m_weekSteps[i].toLongLong() : 0));
    return QStringLiteral("Steps per day: ") + days.join(QStringLiteral(", "));
}

qint64 StepsAndExerciseModel::burnedCalories() const
{
    return m_summary ? m_summary->burnedCalories : 0;
}

QVariantMap StepsAndExerciseModel::exerciseRow(const Exercise &exercise)
{
    // The source outranks the type: an external run gets HealthKitLogo, not RunningIcon.
    const bool external = exercise.source == Exercise::DataSource::external;
    QString icon = QStringLiteral("WeightLiftIcon");
    if (external)
        icon = QStringLiteral("HealthKitLogo");
    else if (exercise.type == ExerciseType::running)
        icon = QStringLiteral("RunningIcon");
    return { { QStringLiteral("name"), exercise.name.value_or(exerciseElement(exercise.type).title) },
        { QStringLiteral("calories"), QString::number(exercise.calories()) },
        { QStringLiteral("icon"), icon }, { QStringLiteral("ownColors"), external } };
}

QVariantList StepsAndExerciseModel::burnedRows() const
{
    QVariantList rows { QVariantMap { { QStringLiteral("name"), QStringLiteral("Steps") },
        { QStringLiteral("calories"), QString::number(m_summary ? m_summary->burnedCaloriesByWalking : 0) },
        { QStringLiteral("icon"), QStringLiteral("RunningIcon") }, { QStringLiteral("ownColors"), false } } };
    for (const QVariant &value : m_exercises) {
        // The steps row counts towards the three, which leaves room for two exercises. A value
        // that does not convert to an exercise is skipped without using up a place.
        if (rows.size() == 3)
            break;
        if (const std::optional<Exercise> exercise = exerciseFromVariant(value))
            rows.append(exerciseRow(*exercise));
    }
    return rows;
}

QVariant StepsAndExerciseModel::healthScore() const
{
    // A QVariant holding nullptr reaches QML as null, where an empty QVariant would be undefined.
    if (!m_summary || !m_summary->averageHealthScore)
        return QVariant::fromValue(nullptr);
    return *m_summary->averageHealthScore;
}

QString StepsAndExerciseModel::coverText() const
{
    if (m_status == QLatin1String("notRequested"))
        return QStringLiteral("Connect your health file to track your steps");
    return QStringLiteral("No steps yet: add them to Health.sqlite in the data folder");
}

void StepsAndExerciseModel::connectHealth()
{
    // The status is not changed here, so pressing again emits again until setPermissionStatus()
    // brings another value.
    if (m_status == QLatin1String("notRequested")) {
        emit requestStepsAccess();
        return;
    }
    // Without an opener the press has no effect.
    if (m_opener)
        AppPrefsHelper::openHealthSettings(*m_opener, m_healthFile);
}
