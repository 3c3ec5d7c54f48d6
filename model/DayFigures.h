#pragma once

#include "model/SummaryData.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

struct Exercise;
struct Food;

// Whether the calories burned on a day go back into its budget. Home's calories card and
// the widgets do as the user's burned-calories preference says; the settings page's widget
// previews always add them.
enum class BurnedCalories {
    notAdded,
    added,
};

// As the burned-calories preference ("isBurnedCalories") says.
inline BurnedCalories burnedCaloriesAsPreferenceSays(bool isBurnedCalories)
{
    return isBurnedCalories ? BurnedCalories::added : BurnedCalories::notAdded;
}

// The day's goals: kilocalories, and grams of each macronutrient.
struct DayGoals
{
    qint64 calories = 0;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
};

// Which widget card draws a figure, and so which widget's report gives it.
namespace DayFigureCard {
enum Card {
    none, // only the app's own cards
    general, // both widgets: the small widget's ring and the medium widget's
    detail, // the medium widget's nutrient rows
};
} // namespace DayFigureCard

// Every figure of a day, one row each; the value's fields, its properties for QML, the
// map the widget views are given in tests, the widget program's report and the printer
// of a failed comparison all follow from this table: a new figure is one new row, its
// formula in DayFigures::of, and the place that shows it.
//
// X(Type, name, card, reportKey)
//   Type       qint64 for a whole number (kilocalories or grams), bool for a yes or no
//   name       the field, and the property QML reads by that name: a whole number as
//              decimal text (a QML number is a double, which drops digits past 2^53)
//   card       which widget card draws it (DayFigureCard)
//   reportKey  its name in the widget program's report, for a figure a widget draws
//
// clang-format off
#define BRIVO_DAY_FIGURES(X) \
    X(qint64, totalCaloriesGoal, general, "caloriesGoal") \
    X(qint64, caloriesLeft, general, "caloriesLeft") \
    X(qint64, totalCalories, none, "totalCalories") \
    X(qint64, burnedCalories, none, "burnedCalories") \
    X(bool, burnedCaloriesAdded, none, "burnedCaloriesAdded") \
    X(qint64, proteinConsumed, detail, "proteinConsumed") \
    X(qint64, proteinGoal, detail, "proteinGoal") \
    X(qint64, proteinLeft, none, "proteinLeft") \
    X(qint64, carbConsumed, detail, "carbConsumed") \
    X(qint64, carbGoal, detail, "carbGoal") \
    X(qint64, carbLeft, none, "carbLeft") \
    X(qint64, fatConsumed, detail, "fatConsumed") \
    X(qint64, fatGoal, detail, "fatGoal") \
    X(qint64, fatLeft, none, "fatLeft")
// clang-format on

// A day's figures, the one value home's cards, the settings page's widget previews and
// both widgets show: computed once per view by DayFigures::of, handed to QML whole and read
// there by name. Sums and differences are held at the 64-bit limits instead of wrapping
// around: a health file may report any energy. Build it with designated initialisers.
struct DayFigures
{
    Q_GADGET
    QML_VALUE_TYPE(dayFigures)
    // clang-format off
#define BRIVO_DAY_FIGURE_PROPERTY(Type, name, card, reportKey) Q_PROPERTY(QVariant name READ name##ForQml)
    BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_PROPERTY)
#undef BRIVO_DAY_FIGURE_PROPERTY
    // clang-format on
    // Whether the day is over its calorie budget.
    Q_PROPERTY(bool over READ over)

public:
    // clang-format off
#define BRIVO_DAY_FIGURE_FIELD(Type, name, card, reportKey) Type name {};
    BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_FIELD)
#undef BRIVO_DAY_FIGURE_FIELD
    // clang-format on

    bool over() const
    {
        return caloriesLeft < 0;
    }

    // One macronutrient: grams eaten, the goal, and what is left (negative when over).
    struct Nutrient
    {
        qint64 eaten = 0;
        qint64 goal = 0;
        qint64 left = 0;

        bool over() const { return left < 0; }
        bool operator==(const Nutrient &) const = default;
    };
    static Nutrient nutrient(qint64 eaten, qint64 goal);
    // The nutrient whose figures are named `name` followed by "Consumed", "Goal" and
    // "Left" ("protein", "carb" or "fat"); none for another name.
    std::optional<Nutrient> nutrient(const QString &name) const;

    // The rule: the figures of a day's totals against the goals. Left is the goal less
    // what was eaten less what was burned when `burned` is added (in that order, so the
    // limits hold alike everywhere); the nutrients' left is their goal less what was eaten.
    static DayFigures of(const DayGoals &goals, const SummaryData &totals, BurnedCalories burned);

    // A day's totals from its rows: each food's calories and nutrients as its row shows
    // them, each exercise's calories (by running and by lifting apart as well) plus the
    // calories burned by walking, and the average health score of the foods that have one.
    static SummaryData totals(
        const QList<Food> &foods, const QList<Exercise> &exercises, qint64 walkingCalories);

    // The figures a widget of that card draws, under their report keys: `detail` gives
    // the general figures and the nutrient rows, `general` the general ones alone.
    QJsonObject report(DayFigureCard::Card card) const;
    // The figures from what QML hands over: the value itself, or a map or object with
    // the figures by name (decimal text or numbers; what is missing counts 0); anything
    // else is every figure 0.
    static DayFigures fromQml(const QVariant &value);
    // A whole figure from QML: decimal text exactly, a number toward zero, each held at
    // the 64-bit limits; anything else is 0.
    static qint64 figureFromQml(const QVariant &value);
    // Every figure by name, in the table's order ("totalCaloriesGoal 2000, ...").
    QString describe() const;
    // The names of the figures, in the table's order.
    static QStringList names();

    bool operator==(const DayFigures &) const = default;

private:
    static QVariant forQml(qint64 figure)
    {
        return QString::number(figure);
    }
    static QVariant forQml(bool yes)
    {
        return yes;
    }
    // clang-format off
#define BRIVO_DAY_FIGURE_READER(Type, name, card, reportKey) QVariant name##ForQml() const { return forQml(name); }
    BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_READER)
#undef BRIVO_DAY_FIGURE_READER
    // clang-format on
};

// What Qt Test prints for a value in a failed comparison (found beside the type): every
// figure by name, so the message shows which one differs.
char *toString(const DayFigures &figures);
