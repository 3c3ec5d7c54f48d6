#pragma once

#include <memory>

// The store's row classes by name, and the shared pointers fetches hand them out in, for a
// header that passes rows along without reading them; store/Entities.h declares them.
class FoodEntity;
class SavedFoodEntity;
class ExerciseEntity;
class WeightLogEntity;
class StreaksDayEnity;

using FoodEntityPtr = std::shared_ptr<FoodEntity>;
using SavedFoodEntityPtr = std::shared_ptr<SavedFoodEntity>;
using ExerciseEntityPtr = std::shared_ptr<ExerciseEntity>;
using WeightLogEntityPtr = std::shared_ptr<WeightLogEntity>;
using StreaksDayEnityPtr = std::shared_ptr<StreaksDayEnity>;
