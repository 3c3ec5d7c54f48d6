/*
 * Holds two gram figures and a name and derives the row's texts and ring fill from them on each
 * read. The setters emit the one shared signal only when a value really changes.
 */
#include "ui/NutritionDetailModel.h"

#include "model/DayFigures.h"

#include <limits>

NutritionDetailModel::NutritionDetailModel(QObject *parent)
    : QObject(parent)
{
}

void NutritionDetailModel::setConsumed(qint64 consumed)
{
    if (consumed == m_consumed)
        return;
    m_consumed = consumed;
    emit changed();
}

void NutritionDetailModel::setGoal(qint64 goal)
{
    if (goal == m_goal)
        return;
    m_goal = goal;
    emit changed();
}

void NutritionDetailModel::setConsumedValue(const QVariant &consumed)
{
    setConsumed(DayFigures::figureFromQml(consumed));
}

void NutritionDetailModel::setGoalValue(const QVariant &goal)
{
    setGoal(DayFigures::figureFromQml(goal));
}

void NutritionDetailModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

QString NutritionDetailModel::amountText() const
{
    // Saturates instead of overflowing on absurd gram counts.
    qint64 difference = 0;
    if (__builtin_sub_overflow(m_consumed, m_goal, &difference))
        difference
            = m_consumed > m_goal ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    // Negating as unsigned keeps the lowest 64-bit value defined: it becomes 9223372036854775808,
    // which qint64 cannot hold. 5 eaten of 12 gives -7 and so "7g".
    const quint64 magnitude = difference < 0 ? quint64(0) - quint64(difference) : quint64(difference);
    return QString::number(magnitude) + QLatin1Char('g');
}

QString NutritionDetailModel::leftText() const
{
    return tr("%1 left").arg(m_name);
}

QString NutritionDetailModel::overText() const
{
    return tr("over");
}

qreal NutritionDetailModel::progress() const
{
    // Dividing by a zero goal is avoided here; otherwise the ratio is not capped, so 150 of 100
    // gives 1.5.
    if (m_goal == 0)
        return m_consumed > 0 ? 1.0 : 0.0;
    return qreal(m_consumed) / qreal(m_goal);
}
