#pragma once

#include "backend/PendingItems.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <chrono>

// The fixed message lists and percentage-ramp constants shown while an analysis waits
// for the backend. Neither reflects real progress.
namespace AnalysisProgress {

struct Message
{
    QString text;
    double seconds;
};

// The food list for an item type; random display times drawn anew on each call.
QList<Message> progressMessages(const PendingFoodItemType &type, QRandomGenerator &random);
QList<Message> exerciseMessages();

constexpr std::chrono::milliseconds tick { 75 };
constexpr int cap = 99;

// One point from 20..50, then one from 70..90 kept on a coin toss.
QList<int> pausePoints(QRandomGenerator &random);
// 0.5..1.4 seconds, whole milliseconds.
std::chrono::milliseconds pauseLength(QRandomGenerator &random);
// 5..20.
int jump(QRandomGenerator &random);

// seconds as whole milliseconds, truncated.
std::chrono::milliseconds toDelay(double seconds);

} // namespace AnalysisProgress
