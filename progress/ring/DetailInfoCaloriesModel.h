#pragma once

#include "progress/ring/DetailInfoWidgetData.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The figures the calories-left ring draws from a card's data: how far the ring is
// filled, the calories shown in its middle and whether they are left or over.
class DetailInfoCaloriesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DetailInfoWidgetData data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(double progress READ progress NOTIFY dataChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY dataChanged)
    Q_PROPERTY(bool isOver READ isOver NOTIFY dataChanged)
    Q_PROPERTY(QString stateWord READ stateWord NOTIFY dataChanged)

public:
    using QObject::QObject;

    // 1 - left / goal. A goal of 0 (or below) never divides: the ring is full when the
    // user has eaten anything (left below 0) and empty otherwise.
    static double progress(qint64 totalCaloriesGoal, qint64 caloriesLeft);
    // The magnitude of the calories left or over, as plain digits.
    static QString caloriesText(qint64 caloriesLeft);

    DetailInfoWidgetData data() const { return m_data; }
    void setData(const DetailInfoWidgetData &data);
    double progress() const { return progress(m_data.totalCaloriesGoal, m_data.caloriesLeft); }
    QString caloriesText() const { return caloriesText(m_data.caloriesLeft); }
    bool isOver() const { return m_data.caloriesLeft < 0; }
    // "over" below 0, otherwise "left".
    QString stateWord() const { return isOver() ? QStringLiteral("over") : QStringLiteral("left"); }

    // A card's data made in QML from its eight figures, in the record's order.
    Q_INVOKABLE static DetailInfoWidgetData make(qint64 totalCaloriesGoal, qint64 caloriesLeft,
        qint64 proteinConsumed, qint64 proteinGoal, qint64 carbConsumed, qint64 carbGoal, qint64 fatConsumed,
        qint64 fatGoal);

signals:
    void dataChanged();

private:
    DetailInfoWidgetData m_data;
};
