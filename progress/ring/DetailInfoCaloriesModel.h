#pragma once

#include "model/DetailInfoWidgetData.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

// The figures the calories-left ring draws from a card's data: how far the ring is
// filled, the calories shown in its middle and whether they are left or over.
class DetailInfoCaloriesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The figures as decimal text, which keeps every digit of a 64-bit figure (the cards
    // hand them so); a QML number, a double past 2^53, is taken back toward zero. Both
    // are held at the 64-bit limits.
    Q_PROPERTY(
        QVariant totalCaloriesGoal READ totalCaloriesGoal WRITE setTotalCaloriesGoal NOTIFY dataChanged)
    Q_PROPERTY(QVariant caloriesLeft READ caloriesLeft WRITE setCaloriesLeft NOTIFY dataChanged)
    Q_PROPERTY(double progress READ progress NOTIFY dataChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY dataChanged)
    Q_PROPERTY(bool isOver READ isOver NOTIFY dataChanged)
    Q_PROPERTY(QString stateWord READ stateWord NOTIFY dataChanged)
    // What the ring draws, in words, for a screen reader.
    Q_PROPERTY(QString summary READ summary NOTIFY dataChanged)

public:
    using QObject::QObject;

    // 1 - left / goal. A goal of 0 (or below) never divides: the ring is full when the
    // user has eaten anything (left below 0) and empty otherwise.
    static double progress(qint64 totalCaloriesGoal, qint64 caloriesLeft);
    // The magnitude of the calories left or over, as plain digits.
    static QString caloriesText(qint64 caloriesLeft);
    // How full the ring is drawn, in whole percent of the goal: from 0 (an empty ring, also
    // when more was burned than eaten) past 100 when over.
    static qint64 percentUsed(qint64 totalCaloriesGoal, qint64 caloriesLeft);
    // The same in words: "75% of the 2000 calorie goal used", or "No calorie goal".
    static QString summary(qint64 totalCaloriesGoal, qint64 caloriesLeft);

    // The ring's two figures of a card's data.
    void setData(const DetailInfoWidgetData &data);
    qint64 totalCaloriesGoal() const { return m_goal; }
    void setTotalCaloriesGoal(const QVariant &goal);
    qint64 caloriesLeft() const { return m_left; }
    void setCaloriesLeft(const QVariant &left);
    double progress() const { return progress(m_goal, m_left); }
    QString caloriesText() const { return caloriesText(m_left); }
    QString summary() const { return summary(m_goal, m_left); }
    bool isOver() const { return m_left < 0; }
    // "over" below 0, otherwise "left".
    QString stateWord() const { return isOver() ? QStringLiteral("over") : QStringLiteral("left"); }

signals:
    void dataChanged();

private:
    qint64 m_goal = 0;
    qint64 m_left = 0;
};
