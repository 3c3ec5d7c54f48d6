#pragma once

#include "model/Exercise.h"
#include "store/Entities.h"

#include <QList>

class Clock;
struct Food;
class ManagedObjectContext;

// Read-only fetches that build records straight from the matching rows, without a stored
// row object per record in between. Each gives the same records, in the same order, as
// converting the objects fetch() returns: an object the context holds (with its unsaved
// changes) wins over its row, and one deleted there is left out. Throw StoreError.
namespace RecordReads {

// The foods of request (a FoodEntity request), as EntityConversions::foods() of its fetch.
QList<Food> foods(ManagedObjectContext &context, const FetchRequest &request);

// The exercises of request (an ExerciseEntity request), as EntityConversions::exercises()
// of its fetch.
QList<Exercise> exercises(ManagedObjectContext &context, const FetchRequest &request, const Clock &clock);

} // namespace RecordReads
