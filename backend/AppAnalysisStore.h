#pragma once

#include "backend/AnalysisServices.h"

#include <memory>

class PersistenceController;

// The app's own store for analysis results: the local store's actions on store (not
// owned), the food photo files and cloud copy, and the streak repository.
std::shared_ptr<AnalysisStore> makeAppAnalysisStore(PersistenceController &store);

// Records the day of a food logged for today in the streak repository; installed by the
// composition root (without one, no streak day is recorded).
using StreakDayRecorder = std::function<void(const QDateTime &date)>;
void setStreakDayRecorder(StreakDayRecorder recorder);
