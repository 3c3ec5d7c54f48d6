#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// A health score as the score card and the health-score page show it: its text, the
// bar's colour and filled part, and the verdict and explanation of its band.
class HealthScoreModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A whole number, or null/undefined for no score.
    Q_PROPERTY(QVariant score READ scoreVariant WRITE setScore NOTIFY scoreChanged)
    Q_PROPERTY(bool hasScore READ hasScore NOTIFY scoreChanged)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY scoreChanged)
    Q_PROPERTY(QString barColorName READ barColorName NOTIFY scoreChanged)
    Q_PROPERTY(double barFraction READ barFraction NOTIFY scoreChanged)
    Q_PROPERTY(QString verdict READ verdict NOTIFY scoreChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY scoreChanged)

public:
    using QObject::QObject;

    QVariant scoreVariant() const;
    void setScore(const QVariant &score);
    bool hasScore() const { return m_score.has_value(); }
    // "7/10", or "No data".
    QString scoreText() const;
    QString barColorName() const;
    double barFraction() const;
    QString verdict() const;
    QString explanation() const;

signals:
    void scoreChanged();

private:
    std::optional<qint64> m_score;
};
