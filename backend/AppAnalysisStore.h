#pragma once

#include "backend/AnalysisServices.h"

#include <functional>
#include <memory>

class PersistenceController;

// Records the day of a food logged for today in the streak repository.
using StreakDayRecorder = std::function<void(const QDateTime &date)>;

// The app's own store for analysis results: the local store's actions on store (not
// owned), the food photo files and cloud copy, and the streak days through recordDay
// (without one, no streak day is recorded).
std::shared_ptr<AnalysisStore> makeAppAnalysisStore(PersistenceController &store, StreakDayRecorder recordDay);
