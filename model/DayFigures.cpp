/*
 * Works out a day's calorie and macronutrient figures and carries them to and from QML, JSON and
 * text. totals() adds up the day's rows, of() sets those sums against the goals, and the resulting
 * value is what the lookup, the report and the printer read. The conversions expand the
 * BRIVO_DAY_FIGURES table with a local macro, and overloads for qint64 and bool pick the handling
 * of a row by its type, so a row of a third type would need overloads of its own.
 */
#include "model/DayFigures.h"

#include "model/Exercise.h"
#include "model/Food.h"
#include "model/Numbers.h"

#include <QRegularExpression>

#include <limits>

DayFigures::Nutrient DayFigures::nutrient(qint64 eaten, qint64 goal)
{
    return { .eaten = eaten, .goal = goal, .left = Numbers::subtract(goal, eaten) };
}

DayFigures DayFigures::of(const DayGoals &goals, const SummaryData &totals, BurnedCalories burned)
{
    const bool added = burned == BurnedCalories::added;
    // With a goal of 2000, 1800 eaten and 300 burned, adding back leaves 2000 - (1800 - 300) =
    // 500; otherwise 200 is left. burnedCalories carries the burned amount either way.
    const qint64 addedBack = added ? totals.burnedCalories : 0;
    const Nutrient protein = nutrient(totals.totalProtein, goals.protein);
    const Nutrient carbs = nutrient(totals.totalCarbs, goals.carbs);
    const Nutrient fats = nutrient(totals.totalFats, goals.fats);
    return {
        .totalCaloriesGoal = goals.calories,
        .caloriesLeft = Numbers::subtract(goals.calories, Numbers::subtract(totals.totalCalories, addedBack)),
        .totalCalories = totals.totalCalories,
        .burnedCalories = totals.burnedCalories,
        .burnedCaloriesAdded = added,
        .proteinConsumed = protein.eaten,
        .proteinGoal = protein.goal,
        .proteinLeft = protein.left,
        .carbConsumed = carbs.eaten,
        .carbGoal = carbs.goal,
        .carbLeft = carbs.left,
        .fatConsumed = fats.eaten,
        .fatGoal = fats.goal,
        .fatLeft = fats.left,
    };
}

std::optional<DayFigures::Nutrient> DayFigures::nutrient(const QString &name) const
{
    std::optional<qint64> eaten, goal, left;
    const auto pick = [&name](const char *field, qint64 value, std::optional<qint64> &into,
                          QLatin1StringView suffix) {
        const QLatin1StringView whole(field);
        // The length check makes prefix and suffix meet exactly: "protein" and "Consumed" have 7
        // and 8 letters, together as long as proteinConsumed, while "pro" falls short and fails.
        if (whole.size() == name.size() + suffix.size() && whole.startsWith(name) && whole.endsWith(suffix))
            into = value;
    };
    const auto visit = [&](const char *field, const auto &value) {
        // The yes-or-no row is passed over, leaving only whole numbers to match.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, qint64>) {
            pick(field, value, eaten, QLatin1StringView("Consumed"));
            pick(field, value, goal, QLatin1StringView("Goal"));
            pick(field, value, left, QLatin1StringView("Left"));
        }
    };
// Inside the macro, name is the row's field and not this function's argument. An argument of
// "totalCalories" finds a goal but no other part, and so ends as no nutrient.
#define BRIVO_DAY_FIGURE_VISIT(Type, name, card, reportKey) visit(#name, this->name);
    BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_VISIT)
#undef BRIVO_DAY_FIGURE_VISIT
    if (name.isEmpty() || !eaten || !goal || !left)
        return std::nullopt;
    return Nutrient { .eaten = *eaten, .goal = *goal, .left = *left };
}

SummaryData DayFigures::totals(
    const QList<Food> &foods, const QList<Exercise> &exercises, qint64 walkingCalories)
{
    SummaryData summary;
    qint64 exerciseCalories = 0;
    for (const Exercise &exercise : exercises) {
        const qint64 calories = exercise.calories();
        exerciseCalories = Numbers::add(exerciseCalories, calories);
        // Other types count in the total alone, so the separate parts need not add up to it.
        if (exercise.type == ExerciseType::running)
            summary.burnedCaloriesByRunning = Numbers::add(summary.burnedCaloriesByRunning, calories);
        else if (exercise.type == ExerciseType::weightLifting)
            summary.burnedCaloriesByWorkingout = Numbers::add(summary.burnedCaloriesByWorkingout, calories);
    }
    summary.burnedCaloriesByWalking = walkingCalories;
    summary.burnedCalories = Numbers::add(exerciseCalories, walkingCalories);

    qint64 ratingSum = 0;
    qint64 rated = 0;
    for (const Food &food : foods) {
        summary.totalCalories = Numbers::add(summary.totalCalories, food.totalCalories());
        summary.totalProtein = Numbers::add(summary.totalProtein, food.totalProtein());
        summary.totalCarbs = Numbers::add(summary.totalCarbs, food.totalCarbs());
        summary.totalFats = Numbers::add(summary.totalFats, food.totalFats());
        if (food.healthRating) {
            ratingSum += food.healthRating->rating;
            ++rated;
        }
    }
    // Unrated foods are left out of the divisor, and whole division drops the remainder: ratings
    // of 7 and 8 average 7. With none rated the score keeps its initial value.
    if (rated > 0)
        summary.averageHealthScore = ratingSum / rated;
    return summary;
}

namespace {
// Whether a widget of that card draws the figure: the medium card holds the small one's
// figures and its nutrient rows.
bool reported(DayFigureCard::Card figure, DayFigureCard::Card widget)
{
    if (figure == DayFigureCard::none || widget == DayFigureCard::none)
        return false;
    return figure == DayFigureCard::general || widget == DayFigureCard::detail;
}

QJsonValue toJson(qint64 figure)
{
    return QJsonValue(figure);
}

QJsonValue toJson(bool yes)
{
    return QJsonValue(yes);
}

void readQml(const QVariant &value, qint64 &into)
{
    into = DayFigures::figureFromQml(value);
}

void readQml(const QVariant &value, bool &into)
{
    into = value.toBool();
}

QString describeFigure(qint64 figure)
{
    return QString::number(figure);
}

QString describeFigure(bool yes)
{
    return yes ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

QJsonObject DayFigures::report(DayFigureCard::Card card) const
{
    QJsonObject object;
// Each row becomes an if statement of its own; the bare name is the field, passed to the toJson
// overload for its type.
#define BRIVO_DAY_FIGURE_REPORT(Type, name, figureCard, reportKey)                                           \
    if (reported(DayFigureCard::figureCard, card))                                                           \
        object.insert(QStringLiteral(reportKey), toJson(name));
    BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_REPORT)
#undef BRIVO_DAY_FIGURE_REPORT
    return object;
}

DayFigures DayFigures::fromQml(const QVariant &value)
{
    // Checked first, since the value itself needs no trip through a map of names.
    if (value.metaType() == QMetaType::fromType<DayFigures>())
        return value.value<DayFigures>();
    // A JavaScript object arrives as a map, or as a script value that converts to one.
    if (!value.canConvert<QVariantMap>())
        return {};
    const QVariantMap map = value.toMap();
    DayFigures figures;
// A missing name yields an invalid variant, which the readers turn into 0 or false.
#define BRIVO_DAY_FIGURE_READ(Type, name, card, reportKey)                                                   \
    readQml(map.value(QStringLiteral(#name)), figures.name);
    BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_READ)
#undef BRIVO_DAY_FIGURE_READ
    return figures;
}

qint64 DayFigures::figureFromQml(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // Tried before the digit pattern, so a text that matches the pattern below can only have
        // failed by overflow; "12.5" fails both and gives 0.
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        // Digits past the 64-bit range: held at the limit of their sign.
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        if (digits.match(text).hasMatch())
            return text.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                     : std::numeric_limits<qint64>::max();
        return 0;
    }
    // Integers skip the double conversion below, which would round values past 2^53.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    // Without this, true would be converted to the number 1.
    if (value.typeId() == QMetaType::Bool || !value.isValid())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Numbers::truncateToInt64(number) : 0;
}

QString DayFigures::describe() const
{
    QStringList parts;
// The preprocessor joins the name and the space into one literal, so a row reads like "proteinGoal
// 150".
#define BRIVO_DAY_FIGURE_DESCRIBE(Type, name, card, reportKey)                                               \
    parts.append(QStringLiteral(#name " ") + describeFigure(name));
    BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_DESCRIBE)
#undef BRIVO_DAY_FIGURE_DESCRIBE
    return parts.join(QStringLiteral(", "));
}

QStringList DayFigures::names()
{
    return {
#define BRIVO_DAY_FIGURE_NAME(Type, name, card, reportKey) QStringLiteral(#name),
        BRIVO_DAY_FIGURES(BRIVO_DAY_FIGURE_NAME)
#undef BRIVO_DAY_FIGURE_NAME
    };
}

char *toString(const DayFigures &figures)
{
    // The copy is allocated with new[], and whoever receives it must release it with delete[], as
    // Qt Test does.
    return qstrdup(figures.describe().toUtf8().constData());
}
