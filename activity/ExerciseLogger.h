#pragma once

#include "model/Exercise.h"

class PersistenceController;

// Where the exercise pages write logged exercises. The default forwards to the store's
// exercise actions and lets their StoreError through unchanged; tests give their own.
class ExerciseLogger
{
public:
    explicit ExerciseLogger(PersistenceController *store = nullptr)
        : m_store(store)
    {
    }
    virtual ~ExerciseLogger() = default;
    void setStore(PersistenceController *store) { m_store = store; }
    virtual void add(const Exercise &exercise);
    // Throws the 404 "Exercise entity not found." error when no stored exercise has the id.
    virtual void update(const Exercise &exercise);
    virtual void remove(const Exercise &exercise);

    // Whether a failure of update or remove means that the exercise is not stored.
    static bool isNotFound(int code) { return code == 404; }

private:
    PersistenceController &store() const;

    PersistenceController *m_store;
};
