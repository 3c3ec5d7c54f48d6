import QtQuick

// The goal icon with a thinner ring, for single-value edit pages.
AdjustGoalsCircular {
    thickness: 4
}
