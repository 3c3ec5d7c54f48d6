#pragma once

#include "model/DayFigures.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

// What the calories card shows of a day's figures.
struct CaloriesCardFigures
{
    QString figureText; // magnitude of the calories left, plain digits; empty when the goal is not set
    bool over = false;
    bool badgeVisible = false;
    QString badgeText; // "+" and the burned calories
    double ringFraction = 0; // eaten less burned over the goal, never below 0
    // What a reader hears for the card: the figure and whether it is left or over, and the
    // burned calories where the badge shows them. Tests that listen for the card build the
    // name they wait for from here, so it follows the figures it is made of.
    QString readerName;

    static CaloriesCardFigures compute(const DayFigures &day);
};

// What a macronutrient card shows of one nutrient's figures.
struct MacroCardFigures
{
    QString figureText; // magnitude of grams left with "g"; empty when the goal is not set
    bool over = false;
    double ringFraction = 0; // eaten over goal, not clamped

    // What a reader hears for the card of the nutrient shown as `name` ("Fat").
    QString readerName(const QString &name) const;

    static MacroCardFigures compute(const DayFigures::Nutrient &nutrient);
};

// The calories card's figures for QML: given the day's figures whole, read the outputs.
class CaloriesCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A DayFigures (or a map of its figures by name); null counts every figure 0.
    Q_PROPERTY(QVariant figures READ figuresValue WRITE setFigures NOTIFY changed)
    Q_PROPERTY(QString figureText READ figureText NOTIFY changed)
    Q_PROPERTY(bool over READ over NOTIFY changed)
    Q_PROPERTY(bool badgeVisible READ badgeVisible NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)
    Q_PROPERTY(QString readerName READ readerName NOTIFY changed)

public:
    using QObject::QObject;
    const DayFigures &figures() const { return m_day; }
    QVariant figuresValue() const { return QVariant::fromValue(m_day); }
    void setFigures(const QVariant &figures);
    QString figureText() const { return m_card.figureText; }
    bool over() const { return m_card.over; }
    bool badgeVisible() const { return m_card.badgeVisible; }
    QString badgeText() const { return m_card.badgeText; }
    double ringFraction() const { return m_card.ringFraction; }
    QString readerName() const { return m_card.readerName; }

signals:
    void changed();

private:
    DayFigures m_day;
    CaloriesCardFigures m_card = CaloriesCardFigures::compute({});
};

// A macronutrient card's figures for QML: the day's figures whole and which nutrient
// ("protein", "carb" or "fat": the prefix of its figures' names).
class MacroCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant figures READ figuresValue WRITE setFigures NOTIFY changed)
    Q_PROPERTY(QString nutrient READ nutrient WRITE setNutrient NOTIFY changed)
    // The nutrient as the card shows it ("Fat"), which its reader name begins with.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString figureText READ figureText NOTIFY changed)
    Q_PROPERTY(bool over READ over NOTIFY changed)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)
    Q_PROPERTY(QString readerName READ readerName NOTIFY changed)

public:
    using QObject::QObject;
    QVariant figuresValue() const { return QVariant::fromValue(m_day); }
    void setFigures(const QVariant &figures);
    QString nutrient() const { return m_nutrient; }
    void setNutrient(const QString &nutrient);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString readerName() const { return m_card.readerName(m_name); }
    QString figureText() const { return m_card.figureText; }
    bool over() const { return m_card.over; }
    double ringFraction() const { return m_card.ringFraction; }

signals:
    void changed();

private:
    void update();

    DayFigures m_day;
    QString m_nutrient;
    QString m_name;
    MacroCardFigures m_card;
};
