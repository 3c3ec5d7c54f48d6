#pragma once

#include "model/Exercise.h"
#include "model/SummaryData.h"
#include "platform/UrlOpener.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// What the home page's steps-and-exercise card shows, from the day's published figures:
// the seven step bars and their weekday letters, the connect cover while steps are not
// available, the calories-burned rows (steps first, then the day's first two exercises)
// and the health score.
class StepsAndExerciseModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "granted", "notRequested" or "noData".
    Q_PROPERTY(QString permissionStatus READ permissionStatus WRITE setPermissionStatus NOTIFY inputsChanged)
    Q_PROPERTY(qint64 selectedDaySteps READ selectedDaySteps WRITE setSelectedDaySteps NOTIFY inputsChanged)
    // Seven counts, oldest first, ending with the selected day.
    Q_PROPERTY(QVariantList weekSteps READ weekSteps WRITE setWeekSteps NOTIFY inputsChanged)
    // 0 (Sunday) to 6 (Saturday); null or undefined without a selected day.
    Q_PROPERTY(QVariant selectedWeekdayIndex READ selectedWeekdayIndex WRITE setSelectedWeekdayIndex NOTIFY
            inputsChanged)
    // The day's totals (a SummaryData, or a map of them by name); null before the first.
    Q_PROPERTY(QVariant summary READ summary WRITE setSummaryValue NOTIFY inputsChanged)
    // The day's exercises (Exercise values), in the day's order.
    Q_PROPERTY(QVariantList exercises READ exercises WRITE setExercises NOTIFY inputsChanged)
    Q_PROPERTY(UrlOpener *urlOpener READ urlOpener WRITE setUrlOpener NOTIFY inputsChanged)
    // The health store file whose folder the settings link opens.
    Q_PROPERTY(QString healthFilePath READ healthFilePath WRITE setHealthFilePath NOTIFY inputsChanged)

    Q_PROPERTY(bool coverShown READ coverShown NOTIFY inputsChanged)
    Q_PROPERTY(QString coverText READ coverText NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList barFractions READ barFractions NOTIFY inputsChanged)
    Q_PROPERTY(QStringList weekdayLetters READ weekdayLetters NOTIFY inputsChanged)
    // The bars in words, for a screen reader; empty while the cover hides them.
    Q_PROPERTY(QString weekSummary READ weekSummary NOTIFY inputsChanged)
    Q_PROPERTY(qint64 burnedCalories READ burnedCalories NOTIFY inputsChanged)
    // Every digit of it, which a QML number would round past 2^53.
    Q_PROPERTY(QString burnedCaloriesText READ burnedCaloriesText NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList burnedRows READ burnedRows NOTIFY inputsChanged)
    Q_PROPERTY(QVariant healthScore READ healthScore NOTIFY inputsChanged)

public:
    using QObject::QObject;

    QString permissionStatus() const { return m_status; }
    void setPermissionStatus(const QString &status);
    qint64 selectedDaySteps() const { return m_steps; }
    void setSelectedDaySteps(qint64 steps);
    QVariantList weekSteps() const { return m_weekSteps; }
    void setWeekSteps(const QVariantList &steps);
    QVariant selectedWeekdayIndex() const { return m_weekday; }
    void setSelectedWeekdayIndex(const QVariant &index);
    QVariant summary() const { return m_summary ? QVariant::fromValue(*m_summary) : QVariant(); }
    void setSummaryValue(const QVariant &summary);
    void setSummary(const QVariantMap &summary) { setSummaryValue(summary); }
    QVariantList exercises() const { return m_exercises; }
    void setExercises(const QVariantList &exercises);
    UrlOpener *urlOpener() const { return m_opener; }
    void setUrlOpener(UrlOpener *opener);
    QString healthFilePath() const { return m_healthFile; }
    void setHealthFilePath(const QString &path);
    // The letters' language (tests fix it); the system locale by default.
    void setLocale(const QLocale &locale);

    bool coverShown() const { return m_status != QLatin1String("granted"); }
    // What the cover asks for. Steps come from the health file in the data folder: first
    // the card asks to read it, then, while it holds no steps, where to put them.
    QString coverText() const;
    // Each count over the week's largest; all 0 when the largest is below 1.
    QVariantList barFractions() const;
    // Very short weekday names, rotated so the last one is the selected day's.
    QStringList weekdayLetters() const;
    // "Steps per day: Thursday 0, Friday 1200, ..., Wednesday 5400", in the bars' order.
    QString weekSummary() const;
    qint64 burnedCalories() const;
    QString burnedCaloriesText() const { return QString::number(burnedCalories()); }
    QVariantList burnedRows() const;
    QVariant healthScore() const;

    // The weekday letters for an index (out of 0 to 6 or absent: Sunday first, unrotated
    // for an index outside, Sunday last for none).
    static QStringList weekdayLetters(const QLocale &locale, std::optional<int> index);
    // The same days by their names in `format`.
    static QStringList weekdays(const QLocale &locale, std::optional<int> index, QLocale::FormatType format);
    // A calories row of an exercise: its name (or its kind's title), its calories, its
    // icon and whether the icon keeps its own colours.
    static QVariantMap exerciseRow(const Exercise &exercise);

    // The cover's button: asks for the steps (requestStepsAccess) when nobody asked yet,
    // otherwise opens the health data's folder.
    Q_INVOKABLE void connectHealth();

signals:
    void inputsChanged();
    // Once the inputs set together (the steps' permission, count and week, which arrive
    // one after the other) have all come: what is read out then reads them all.
    void inputsSettled();
    void requestStepsAccess();

private:
    void changed();
    bool m_settlePending = false;
    // The selected weekday, none when it is not a number.
    std::optional<int> weekdayIndex() const;

    QString m_status = QStringLiteral("notRequested");
    qint64 m_steps = 0;
    QVariantList m_weekSteps;
    QVariant m_weekday;
    std::optional<SummaryData> m_summary;
    QVariantList m_exercises;
    QPointer<UrlOpener> m_opener;
    QString m_healthFile;
    QLocale m_locale;
};
