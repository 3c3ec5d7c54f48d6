/*
 * Puts on disk the data a widget load reads, at the paths of one WidgetSources that a test then
 * passes to the loader through sources(). Construction empties those paths, and the destructor
 * removes no files. Foods and exercises go through one store connection, opened on first need and
 * kept until closeStore() or clear(), while preferences and health data are written to their own
 * files without it.
 */
#pragma once

#include "model/Exercise.h"
#include "model/Food.h"
#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "widget/WidgetDataLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <memory>

// An app group the tests fill as the app would: the preferences suite written as JSON,
// foods and exercises stored through the app's own store code, and health samples.
class WidgetAppGroup
{
public:
    // The clock is borrowed, not owned, and must outlive this object: it is read again whenever
    // the store is opened.
    explicit WidgetAppGroup(const Clock *clock)
        : m_clock(clock)
    {
        m_sources = WidgetSources::defaults();
        m_sources.clock = clock;
        // The loads run on an owner of work, as in the widget program.
        m_sources.work = m_work.get();
        clear();
    }

    const WidgetSources &sources() const { return m_sources; }

    void clear()
    {
        // The connection goes first, so the database files are not deleted under an open store.
        closeStore();
        for (const QString &path : { m_sources.storePath, m_sources.storePath + "-wal",
                 m_sources.storePath + "-shm", m_sources.suitePath, m_sources.healthPath,
                 m_sources.healthPath + "-wal", m_sources.healthPath + "-shm" })
            QFile::remove(path);
        // Whatever a test put where the app records an account's end.
        const QFileInfo record(m_sources.accountEndPath);
        // isDir() follows links, so a link to a folder needs the second test: it is then removed
        // as a link and the folder it points to stays.
        if (record.isDir() && !record.isSymLink())
            QDir(m_sources.accountEndPath).removeRecursively();
        else
            QFile::remove(m_sources.accountEndPath);
    }

    // The suite's JSON object, written as the app writes it (one atomic file).
    void writeSuite(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(m_sources.suitePath).absolutePath());
        QSaveFile file(m_sources.suitePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The write's result needs no check of its own, because QSaveFile remembers a failed write
        // and commit() then returns false.
        QVERIFY(file.commit());
    }
    void writePreferences(QJsonObject values)
    {
        writeSuite(QJsonDocument(values).toJson(QJsonDocument::Compact));
    }

    // The reference holds until closeStore() or clear(); the next call after either opens a new
    // controller and gives it the clock again.
    PersistenceController &store()
    {
        if (!m_store) {
            m_store = std::make_unique<PersistenceController>(AppConfig::appGroupIdentifier());
            if (m_clock)
                m_store->setClock(*m_clock);
        }
        return *m_store;
    }
    void closeStore() { m_store.reset(); }

    // Calories and grams are per serving: 500 calories with a quantity of 2 count as 1000 for the
    // day.
    void addFood(const QDateTime &date, qint64 calories, double quantity = 1, qint64 protein = 0,
        qint64 carbs = 0, qint64 fats = 0, std::optional<QList<FoodIngredient>> ingredients = std::nullopt)
    {
        Food food;
        food.id = QUuid::createUuid();
        food.date = date;
        food.name = QStringLiteral("Food");
        food.servingCalories = calories;
        food.quantity = quantity;
        food.protein = protein;
        food.carbs = carbs;
        food.fats = fats;
        food.ingredients = std::move(ingredients);
        FoodActionsCoreData::addFood(store(), food);
    }

    // A MET of 9.5 at 70 kg for 30 minutes counts as 349 calories in the tests.
    void addExercise(const QDateTime &date, double met, double weight, qint64 minutes)
    {
        Exercise exercise;
        exercise.id = QUuid::createUuid();
        exercise.date = date;
        exercise.met = met;
        exercise.weight = weight;
        exercise.duration = minutes;
        exercise.name = QStringLiteral("Run");
        exercise.type = ExerciseType::running;
        ExerciseActions::addExercise(store(), exercise);
    }

    // Health data with reading allowed.
    void addHealth(qint64 steps, const QDateTime &at, std::optional<double> workoutEnergy = std::nullopt)
    {
        // Opened anew for each call on the same file, so samples from several calls add up.
        HealthStore health(m_sources.healthPath);
        health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        // With 0 steps no sample is written, which lets a test store a workout that is not counted
        // until a later call records a step.
        if (steps > 0)
            QVERIFY(health.recordSteps(at, at.addSecs(60), steps));
        if (workoutEnergy) {
            HealthWorkout workout;
            workout.id = QUuid::createUuid();
            workout.activityType = QStringLiteral("cycling");
            workout.start = at;
            workout.end = at.addSecs(1800);
            workout.totalEnergyBurned = workoutEnergy;
            QVERIFY(health.recordWorkout(workout));
        }
    }

    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        // No SHA-256 hex text equals this word, so comparing digests also notices a file that
        // appeared or vanished.
        if (!file.open(QIODevice::ReadOnly))
            return "missing";
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }

private:
    const Clock *m_clock;
    // Declared before m_sources, so it is destroyed after the sources that hold its raw pointer.
    std::unique_ptr<AsyncWork> m_work = std::make_unique<AsyncWork>();
    WidgetSources m_sources;
    std::unique_ptr<PersistenceController> m_store;
};

// Entries in extra are inserted last and replace a default of the same key, so a passed
// "onboarded" wins.
inline QJsonObject onboardedPreferences(QJsonObject extra = {})
{
    QJsonObject values { { "onboarded", true } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}
