#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What one nutrient row of the calories-and-macronutrients card says: the grams left
// (or over) against the goal, the wording under it and how full its ring is.
class NutritionDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The grams as decimal text (every digit of a 64-bit figure, as a day's figures hand
    // them to QML) or as a number.
    Q_PROPERTY(QVariant consumed READ consumedValue WRITE setConsumedValue NOTIFY changed)
    Q_PROPERTY(QVariant goal READ goalValue WRITE setGoalValue NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool isOver READ isOver NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString leftText READ leftText NOTIFY changed)
    Q_PROPERTY(QString overText READ overText CONSTANT)
    Q_PROPERTY(qreal progress READ progress NOTIFY changed)

public:
    explicit NutritionDetailModel(QObject *parent = nullptr);

    qint64 consumed() const { return m_consumed; }
    void setConsumed(qint64 consumed);
    qint64 goal() const { return m_goal; }
    void setGoal(qint64 goal);
    QVariant consumedValue() const { return QString::number(m_consumed); }
    void setConsumedValue(const QVariant &consumed);
    QVariant goalValue() const { return QString::number(m_goal); }
    void setGoalValue(const QVariant &goal);
    QString name() const { return m_name; }
    void setName(const QString &name);

    // More eaten than the goal.
    bool isOver() const { return m_consumed > m_goal; }
    // |consumed − goal| followed by "g", e.g. "12g".
    QString amountText() const;
    // The name followed by " left", as one text.
    QString leftText() const;
    QString overText() const;
    // consumed ÷ goal; for a goal of 0 a full ring once anything was eaten.
    qreal progress() const;

signals:
    void changed();

private:
    qint64 m_consumed = 0;
    qint64 m_goal = 0;
    QString m_name;
};
