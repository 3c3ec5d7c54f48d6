#pragma once

#include "backend/AnalysisServices.h"

#include <functional>
#include <memory>

// Records the day of a food logged for today in the streak repository.
using StreakDayRecorder = std::function<void(const QDateTime &date)>;

// The app's own store for analysis results: the local store's actions, the food photo
// files and cloud copy, and the streak days through recordDay (without one, no streak
// day is recorded).
std::shared_ptr<AnalysisStore> makeAppAnalysisStore(StreakDayRecorder recordDay);
