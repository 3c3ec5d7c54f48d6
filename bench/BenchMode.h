#pragma once

#include <QtGlobal>

namespace BenchSupport {

// BRIVO_BENCH_QUICK=1 runs a benchmark in one short round on a small data set: every
// figure is printed, each beside its reference with the ratio as in a full run, but none
// of them means anything. The tests run every benchmark so, to know that each one still
// runs to its end.
inline bool quick()
{
    return qEnvironmentVariableIntValue("BRIVO_BENCH_QUICK") == 1;
}

// The full run's count, or the quick run's (one by default).
inline int scaled(int full, int inQuickRun = 1)
{
    return quick() ? inQuickRun : full;
}

} // namespace BenchSupport
