#pragma once

#include "model/DetailInfoWidgetData.h"

#include <QDateTime>
#include <QList>

// The small widget's record is a day's figures too: it draws the calorie goal and what is
// left of it (negative when the day is over budget). Both widgets load, hold and publish
// the one value; each draws and reports the figures of its card.
using GeneralInfoData = DayFigures;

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

using DayFiguresEntry = WidgetEntry<DayFigures>;
using GeneralInfoEntry = DayFiguresEntry;
using DetailInfoEntry = DayFiguresEntry;

// A timeline of entries. Its only policy is "at end": the host asks for a new timeline
// once the last entry's day is over (and whenever the app asks for a reload).
template<class T> struct WidgetTimeline
{
    enum class Policy { atEnd };
    QList<WidgetEntry<T>> entries;
    Policy policy = Policy::atEnd;
};
