/*
 * Gives tests a live store and ready-made model values; the samples are plain values that touch no
 * store by themselves.
 */
#include "StoreFixtures.h"

#include "model/Exercise.h"
#include "model/Food.h"
#include "store/Persistence.h"

// The controller is declared before the installation that points at it, so it is built first and
// destroyed last.
ScopedStore::ScopedStore(bool inMemory, const Clock *clock)
    : m_controller(std::make_unique<PersistenceController>(kTestAppGroup, inMemory))
    , m_installed(m_controller.get())
{
    if (clock)
        m_controller->setClock(*clock);
}

// Defaulted here because deleting the controller needs its complete type, which the header only
// forward-declares.
ScopedStore::~ScopedStore() = default;

ManagedObjectContext &ScopedStore::context()
{
    return m_controller->viewContext();
}

Food sampleFood(const QString &name, const QDateTime &date)
{
    Food food;
    // A fresh id per call keeps samples with equal names and dates distinct.
    food.id = QUuid::createUuid();
    food.date = date;
    food.name = name;
    food.carbs = 40;
    food.protein = 12;
    food.fats = 9;
    food.servingCalories = 320;
    food.quantity = 1.5;
    food.isOriginal = true;
    return food;
}

Exercise sampleExercise(const QDateTime &date)
{
    Exercise exercise;
    exercise.id = QUuid::createUuid();
    exercise.date = date;
    exercise.name = QStringLiteral("Morning run");
    exercise.type = ExerciseType::running;
    exercise.duration = 30;
    exercise.intensity = 0.5;
    exercise.met = 9.5;
    exercise.weight = 70;
    return exercise;
}
