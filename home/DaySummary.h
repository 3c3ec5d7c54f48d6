#pragma once

#include "model/Exercise.h"
#include "model/MeasurementType.h"
#include "model/SummaryData.h"
#include "model/WalkingCalories.h"

#include <QHash>
#include <QList>

#include <optional>

struct Food;

// What the day's figures need besides the entries: the body measurements as the user gave
// them (weight in kilograms or pounds, height in centimetres or inches, each as its unit
// says), the steps of the past five weeks by day index (34 today, 0 thirty-four days ago)
// and whether they may be shown, and the selected day's offset from today (none without a
// selected day).
struct DayFigureInputs
{
    WalkingCalories::Body body = WalkingCalories::Body::in(MeasurementType::metric, 0, 0);
    QHash<int, qint64> pastMonthSteps;
    bool stepsGranted = false;
    std::optional<int> dayOffset;
};

// The day's totals and step figures, pure functions of the day's entries and inputs.
class DaySummary
{
public:
    DaySummary() = delete;

    static SummaryData daySummary(
        const QList<Food> &foods, const QList<Exercise> &exercises, const DayFigureInputs &inputs);
    // Calories burned by walking the selected day's steps, for the user's height and weight.
    static qint64 walkingCalories(const DayFigureInputs &inputs);
    static qint64 selectedDaySteps(const DayFigureInputs &inputs);
    // The seven days ending on the selected day, oldest first.
    static QList<qint64> weekSteps(const DayFigureInputs &inputs);
};
