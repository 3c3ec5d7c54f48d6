/*
 * Counts elapsed calendar years by putting the two moments in order first and giving the result
 * its sign back at the end.
 */
#include "model/Age.h"

namespace Age {

qint64 inWholeYears(const QDateTime &birth, const QDateTime &now, const QTimeZone &zone)
{
    const QDateTime a = birth.toTimeZone(zone);
    const QDateTime b = now.toTimeZone(zone);
    if (!a.isValid() || !b.isValid())
        return 0;
    const bool forward = a <= b;
    const QDateTime &early = forward ? a : b;
    const QDateTime &late = forward ? b : a;
    qint64 years = late.date().year() - early.date().year();
    // From 15 June 2000 to 14 June 2024 the difference of 24 drops to 23.
    if (years > 0 && early.addYears(int(years)) > late)
        --years;
    return forward ? years : -years;
}

} // namespace Age
