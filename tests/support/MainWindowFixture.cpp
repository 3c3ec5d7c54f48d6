/*
 * Makes sample entries with a fresh id and the current clock's time, returned by value and not put
 * in any store.
 */
#include "MainWindowFixture.h"

#include "model/Exercise.h"
#include "model/Food.h"

Food MainWindowFixture::mealNow(const QString &name, qint64 servingCalories)
{
    Food food;
    food.id = QUuid::createUuid();
    food.name = name;
    food.date = Clock::current().now();
    food.servingCalories = servingCalories;
    food.quantity = 1;
    return food;
}

Exercise MainWindowFixture::runNow()
{
    Exercise run;
    run.id = QUuid::createUuid();
    run.type = ExerciseType::running;
    run.duration = 30;
    run.intensity = 0.5;
    run.met = 9.8;
    run.weight = 70;
    // Under the fixture's own fixed clock this is noon on 12 May 2026.
    run.date = Clock::current().now();
    run.source = Exercise::DataSource::native;
    return run;
}
