#pragma once

#include <QString>

// The short text of a serving count shown after an "x": the common fractions as their
// characters, halves as "n.5", other counts of one or more as their whole part, and
// anything smaller as the shortest decimal text of the number.
QString servingQuantityText(double quantity);
