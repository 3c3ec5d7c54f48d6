#pragma once

#include <QtGlobal>

// How many foods the analysis queue has logged, kept across launches; the camera reads it
// to decide whether its scanning tips open by themselves.
class FoodsLoggedCount
{
public:
    FoodsLoggedCount() = delete;
    // 0 when nothing (or nothing readable) is stored.
    static qint64 value();
    static void increment();
};
