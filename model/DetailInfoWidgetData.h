#pragma once

#include "model/DayFigures.h"

// The calories-and-macronutrients card's record is a day's figures: the card draws eight
// of them (the goals, what the day has eaten and left), which the settings page's widget
// preview and the medium widget read by name. One value, so no figure is copied by hand.
using DetailInfoWidgetData = DayFigures;
