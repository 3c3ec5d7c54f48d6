#pragma once

#include <QString>

// How a serving count reads and how the detail page's stepper moves it. The stepper
// knows the fractions ¼, ⅓ and ½ by their exact double values; any other count takes
// the general half or whole steps.
namespace ServingQuantity {

// "½", "⅓", "¼"; a count ending in exactly .5 as its whole part and ".5"; any other
// count of 1 or more as its whole part alone (1.75 reads "1"); anything else below 1 in
// the shortest decimal form that reads back as the same double ("0.75", "0.0", "1e-05").
QString text(double quantity);

// The text after a food's name: " x2" at exactly one serving (laid out but not shown),
// otherwise " x" and the count's text.
QString suffix(double quantity);

// One step up: ¼ → ⅓ → ½ → 1, then by ½ below 10 and by 1 from 10 on.
double increased(double quantity);

// One step down: 1 → ½ → ⅓ → ¼, where it stays; by 1 above 10, by ½ up to 10 (0.75 →
// 0.25, 1.25 → 0.75), but never below ¼: a count that half a serving would take under
// it (0.6, 0.4) goes to ¼, and one already under ¼ stays where it is.
// Both steps give the count as written to fifteen significant digits, so 0.8 - 0.5 is
// 0.3, not 0.30000000000000004; a finite count never steps to infinity (from the largest
// double both steps keep it).
double decreased(double quantity);

} // namespace ServingQuantity
