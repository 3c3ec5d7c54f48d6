#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <thread>

// How long a test waits before it calls a thing that never came a failure: one factor
// for every wait of the suite (QTRY_*, qWaitFor, a signal waited for, a second program's
// run, the reader's steps), so a busy machine stretches them all alike. The factor is
// BRIVO_TEST_DEADLINE_FACTOR where it is set (1 or more); otherwise it follows the load the
// machine had as the test started: 1 plus the runnable tasks per processor, at least 2 and
// at most 10. A deadline only ends a wait that has already failed: a test that passes
// never waits it out, so a long one costs a green run nothing.
namespace Deadline {

inline double factor()
{
    static const double value = [] {
        bool ok = false;
        const double given = qEnvironmentVariable("BRIVO_TEST_DEADLINE_FACTOR").toDouble(&ok);
        if (ok && given >= 1)
            return given;
        double load[1] = { 0 };
        const double processors = std::max(1u, std::thread::hardware_concurrency());
        const double busy = ::getloadavg(load, 1) == 1 ? load[0] / processors : 0;
        return std::clamp(1 + busy, 2.0, 10.0);
    }();
    return value;
}

// The deadline of a wait that takes `milliseconds` on a quiet machine.
inline int ms(int milliseconds)
{
    return int(std::min<double>(milliseconds * factor(), 24 * 3600 * 1000));
}

} // namespace Deadline
