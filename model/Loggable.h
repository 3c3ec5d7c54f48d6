#pragma once

#include "model/Exercise.h"
#include "model/Food.h"

#include <QDateTime>
#include <QUuid>

#include <concepts>
#include <variant>

// A daily-log entry: anything with a UUID identity `id` and a `date`.
template<class T>
concept Loggable = requires(const T &entry)
{
    {
        entry.id
        } -> std::convertible_to<QUuid>;
    {
        entry.date
        } -> std::convertible_to<QDateTime>;
};

static_assert(Loggable<Food>);
static_assert(Loggable<Exercise>);

// One entry of the mixed daily log: a food or an exercise, read through its id and date.
class LogEntry
{
public:
    LogEntry(Food food)
        : m_value(std::move(food))
    {
    }
    LogEntry(Exercise exercise)
        : m_value(std::move(exercise))
    {
    }

    QUuid id() const
    {
        return std::visit([](const auto &entry) { return entry.id; }, m_value);
    }
    QDateTime date() const
    {
        return std::visit([](const auto &entry) { return entry.date; }, m_value);
    }

    bool isFood() const { return std::holds_alternative<Food>(m_value); }
    bool isExercise() const { return std::holds_alternative<Exercise>(m_value); }
    // nullptr when the entry is of the other kind.
    const Food *food() const { return std::get_if<Food>(&m_value); }
    const Exercise *exercise() const { return std::get_if<Exercise>(&m_value); }

    bool operator==(const LogEntry &) const = default;

private:
    std::variant<Food, Exercise> m_value;
};
