/*
 * Supplies the texts, display times and ramp steps of a simulated progress display. Random values
 * come from the caller's generator, so one seeded the same way and asked in the same order gives
 * the same sequence.
 */
#include "backend/AnalysisProgress.h"

namespace AnalysisProgress {

namespace {

double uniform(QRandomGenerator &random, double low, double high)
{
    return low + random.generateDouble() * (high - low);
}

} // namespace

QList<Message> progressMessages(const PendingFoodItemType &type, QRandomGenerator &random)
{
    if (type.kind == PendingFoodItemType::Kind::barcode)
        return { { QStringLiteral("Searching nutrition database..."), 3600 } };
    // The last entry gets an hour, against two or three seconds for the others, so it stays up
    // while the answer is awaited.
    return {
        { QStringLiteral("Analyzing food..."), uniform(random, 2.5, 3.1) },
        { QStringLiteral("Separating ingredients..."), uniform(random, 1.9, 2.3) },
        { QStringLiteral("Breaking down macros..."), uniform(random, 1.9, 2.3) },
        { QStringLiteral("Searching nutrition database..."), uniform(random, 1.9, 2.3) },
        { QStringLiteral("Finalizing results... "), 3600 },
    };
}

QList<Message> exerciseMessages()
{
    return {
        { QStringLiteral("Analyzing exercise..."), 2.0 },
        { QStringLiteral("Calculating calories burned..."), 2.0 },
        { QStringLiteral("Finalizing results..."), 3600 },
    };
}

QList<int> pausePoints(QRandomGenerator &random)
{
    // bounded excludes its upper end: 51 and 91 give at most 50 and 90. The coin toss then drops
    // the later point, never the first.
    QList<int> points { random.bounded(20, 51), random.bounded(70, 91) };
    if (random.bounded(2) == 0)
        points.removeLast();
    return points;
}

std::chrono::milliseconds pauseLength(QRandomGenerator &random)
{
    return toDelay(uniform(random, 0.5, 1.4));
}

int jump(QRandomGenerator &random)
{
    return random.bounded(5, 21);
}

std::chrono::milliseconds toDelay(double seconds)
{
    return std::chrono::milliseconds(static_cast<qint64>(seconds * 1000.0));
}

} // namespace AnalysisProgress
