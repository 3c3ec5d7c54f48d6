#pragma once

#include "model/WeightLog.h"

#include <QList>
#include <QSqlDatabase>

// Reads every stored weight entry, oldest first, as records. The history is read whole
// on every change and for the "All time" chart, so the rows come straight from the
// store's own SQLite connection rather than as held objects. Read-only; it runs after
// committed saves only, so what it reads is what the store holds. Throws StoreError.
class WeightLogReader
{
public:
    WeightLogReader() = delete;

    static QList<WeightLog> readAll(const QSqlDatabase &database);
};
