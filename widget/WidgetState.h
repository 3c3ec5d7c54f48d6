#pragma once

#include "model/DetailInfoWidgetData.h"

#include <QDateTime>
#include <QList>

// The figures of the small widget: the calorie goal and what is left of it (negative
// when the day is over budget).
struct GeneralInfoData
{
    qint64 caloriesLeft = 0;
    qint64 caloriesGoal = 0;

    bool operator==(const GeneralInfoData &) const = default;
};

// What a widget entry shows: the figures, the set-up notice, or a neutral skeleton.
template<class T> struct WidgetState
{
    enum Kind { active, notOnboarded, placeholder };
    Kind kind = placeholder;
    T figures {};

    static WidgetState makeActive(const T &figures) { return { active, figures }; }
    static WidgetState makeNotOnboarded() { return { notOnboarded, {} }; }
    static WidgetState makePlaceholder() { return { placeholder, {} }; }
    bool operator==(const WidgetState &other) const
    {
        return kind == other.kind && (kind != active || figures == other.figures);
    }
};

// One timeline entry: the moment it describes and its state.
template<class T> struct WidgetEntry
{
    QDateTime date;
    WidgetState<T> state;
};

using GeneralInfoEntry = WidgetEntry<GeneralInfoData>;
using DetailInfoEntry = WidgetEntry<DetailInfoWidgetData>;

// A timeline of entries. Its only policy is "at end": the host asks for a new timeline
// once the last entry's day is over (and whenever the app asks for a reload).
template<class T> struct WidgetTimeline
{
    enum class Policy { atEnd };
    QList<WidgetEntry<T>> entries;
    Policy policy = Policy::atEnd;
};
