#pragma once

#include "platform/Numbers.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// What the calories card shows for a day's eaten and burned calories against the goal.
struct CaloriesCardFigures
{
    qint64 caloriesLeft = 0; // negative when over
    QString figureText; // magnitude, plain digits; empty when the goal is not set
    bool over = false;
    bool badgeVisible = false;
    QString badgeText; // "+" and the burned calories
    double ringFraction = 0; // eaten less burned over the goal, never below 0

    static CaloriesCardFigures compute(qint64 burned, qint64 eaten, qint64 goal, bool addBurnedCalories);
};

// What a macronutrient card shows for the grams eaten against the goal.
struct MacroCardFigures
{
    QString figureText; // magnitude of grams left with "g"; empty when the goal is not set
    bool over = false;
    double ringFraction = 0; // eaten over goal, not clamped

    static MacroCardFigures compute(qint64 eaten, qint64 goal);
};

// The calories card's figures for QML: set the inputs, read the outputs.
class CaloriesCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // QML numbers: whole figures up to the 64-bit limits arrive as doubles, and are taken
    // back toward zero and held at those limits (a QML int would wrap them around).
    Q_PROPERTY(double burned READ burned WRITE setBurned NOTIFY changed)
    Q_PROPERTY(double eaten READ eaten WRITE setEaten NOTIFY changed)
    Q_PROPERTY(double goal READ goal WRITE setGoal NOTIFY changed)
    Q_PROPERTY(bool addBurnedCalories READ addBurnedCalories WRITE setAddBurnedCalories NOTIFY changed)
    Q_PROPERTY(QString figureText READ figureText NOTIFY changed)
    Q_PROPERTY(bool over READ over NOTIFY changed)
    Q_PROPERTY(bool badgeVisible READ badgeVisible NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)

public:
    using QObject::QObject;
    qint64 burned() const { return m_burned; }
    void setBurned(double v) { set(m_burned, Numbers::truncateToInt64(v)); }
    qint64 eaten() const { return m_eaten; }
    void setEaten(double v) { set(m_eaten, Numbers::truncateToInt64(v)); }
    qint64 goal() const { return m_goal; }
    void setGoal(double v) { set(m_goal, Numbers::truncateToInt64(v)); }
    bool addBurnedCalories() const { return m_add; }
    void setAddBurnedCalories(bool v) { set(m_add, v); }
    QString figureText() const { return figures().figureText; }
    bool over() const { return figures().over; }
    bool badgeVisible() const { return figures().badgeVisible; }
    QString badgeText() const { return figures().badgeText; }
    double ringFraction() const { return figures().ringFraction; }

signals:
    void changed();

private:
    CaloriesCardFigures figures() const
    {
        return CaloriesCardFigures::compute(m_burned, m_eaten, m_goal, m_add);
    }
    template<class T> void set(T &field, T value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }
    qint64 m_burned = 0;
    qint64 m_eaten = 0;
    qint64 m_goal = 0;
    bool m_add = false;
};

// A macronutrient card's figures for QML.
class MacroCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 eaten READ eaten WRITE setEaten NOTIFY changed)
    Q_PROPERTY(qint64 goal READ goal WRITE setGoal NOTIFY changed)
    Q_PROPERTY(QString figureText READ figureText NOTIFY changed)
    Q_PROPERTY(bool over READ over NOTIFY changed)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)

public:
    using QObject::QObject;
    qint64 eaten() const { return m_eaten; }
    void setEaten(qint64 v)
    {
        if (m_eaten != v) {
            m_eaten = v;
            emit changed();
        }
    }
    qint64 goal() const { return m_goal; }
    void setGoal(qint64 v)
    {
        if (m_goal != v) {
            m_goal = v;
            emit changed();
        }
    }
    QString figureText() const { return MacroCardFigures::compute(m_eaten, m_goal).figureText; }
    bool over() const { return MacroCardFigures::compute(m_eaten, m_goal).over; }
    double ringFraction() const { return MacroCardFigures::compute(m_eaten, m_goal).ringFraction; }

signals:
    void changed();

private:
    qint64 m_eaten = 0;
    qint64 m_goal = 0;
};
