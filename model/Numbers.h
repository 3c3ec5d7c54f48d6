#pragma once

// The record formulas' conversions live in the platform layer, which the health store
// shares with the records.
#include "platform/Numbers.h"
