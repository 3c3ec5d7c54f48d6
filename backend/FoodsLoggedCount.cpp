/*
 * Keeps the count as a JSON number under one key, read from the suite afresh on each call.
 */
#include "backend/FoodsLoggedCount.h"

#include "platform/KeyValueSuite.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

const QString kKey = QStringLiteral("foodsLoggedCount");

} // namespace

FoodsLoggedCount::FoodsLoggedCount(std::shared_ptr<KeyValueSuite> suite)
    : m_suite(std::move(suite))
{
}

qint64 FoodsLoggedCount::value() const
{
    const auto stored = m_suite ? m_suite->value(kKey) : std::nullopt;
    if (!stored || !stored->isDouble())
        return 0;
    const double d = stored->toDouble();
    // The upper bound stays below 2^53, where a double still holds every whole number exactly and
    // adding 1 is not lost.
    if (!std::isfinite(d) || d != std::trunc(d) || d < 0 || d > 9.0e15)
        return 0;
    return static_cast<qint64>(d);
}

void FoodsLoggedCount::reset()
{
    if (m_suite)
        m_suite->remove(kKey);
}

void FoodsLoggedCount::increment()
{
    // An unreadable stored value reads as 0, so it is replaced by 1 here.
    if (m_suite)
        m_suite->setValue(kKey, QJsonValue(value() + 1));
}
