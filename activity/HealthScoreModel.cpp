/*
 * Turns one optional whole-number score into the texts, colour name and fill that the pages bind
 * to. setScore is the only writer; the getters work from the stored value on each read, so one
 * signal covers them.
 */
#include "activity/HealthScoreModel.h"

#include "activity/HealthFigures.h"

QVariant HealthScoreModel::scoreVariant() const
{
    return m_score ? QVariant(*m_score) : QVariant::fromValue(nullptr);
}

void HealthScoreModel::setScore(const QVariant &score)
{
    bool ok = false;
    const qint64 value = score.toLongLong(&ok);
    // A typed null can convert to 0 with ok set, so nullness is tested separately from ok.
    const std::optional<qint64> next
        = score.isValid() && !score.isNull() && ok ? std::optional<qint64>(value) : std::nullopt;
    if (next == m_score)
        return;
    m_score = next;
    emit scoreChanged();
}

QString HealthScoreModel::scoreText() const
{
    return m_score ? QString::number(*m_score) + QStringLiteral("/10") : QStringLiteral("No data");
}

QString HealthScoreModel::barColorName() const
{
    return HealthFigures::scoreBarColorName(m_score);
}

double HealthScoreModel::barFraction() const
{
    return HealthFigures::scoreBarFraction(m_score);
}

QString HealthScoreModel::verdict() const
{
    return m_score ? HealthFigures::bandTexts(*m_score).first : QString();
}

QString HealthScoreModel::explanation() const
{
    return m_score ? HealthFigures::bandTexts(*m_score).second : QString();
}
