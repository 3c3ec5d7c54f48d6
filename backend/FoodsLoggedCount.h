#pragma once

#include <QtGlobal>

#include <memory>

class KeyValueSuite;

// How many foods the analysis queue has logged, kept across launches in a key-value
// suite (the app's standard store); the camera reads it to decide whether its scanning
// tips open by themselves.
class FoodsLoggedCount
{
public:
    // suite: where the count is kept; without one nothing is kept and the count stays 0.
    explicit FoodsLoggedCount(std::shared_ptr<KeyValueSuite> suite);

    // 0 when nothing (or nothing readable) is stored.
    qint64 value() const;
    void increment();
    // Back to nothing stored, as on a first start.
    void reset();

private:
    std::shared_ptr<KeyValueSuite> m_suite;
};
