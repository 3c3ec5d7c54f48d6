/*
 * Reads the dates of the stored streak rows through the view context's database, in no set order
 * and with repeats kept.
 */
#include "engagement/StreakDays.h"

#include "store/Entities.h"
#include "store/ManagedObject.h"
#include "store/Persistence.h"
#include "store/StoreError.h"

#include <QSqlError>
#include <QSqlQuery>

QList<QDateTime> StreakDays::rowDates(PersistenceController &store)
{
    QSqlQuery query(store.viewContext().database());
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT \"date\" FROM \"%1\" WHERE \"date\" IS NOT NULL")
                            .arg(StreaksDayEnity::entityDescription().name);
    // A failed query gives the same empty list as a store without rows, so callers cannot tell the
    // two apart.
    if (!query.exec(sql)) {
        // The streak then counts no day; a damaged file still gets its window.
        const StoreError error = StoreError::fromSql(query.lastError());
        store.viewContext().reportIfCorrupt(error);
        qInfo("Error occurred while fetching the all StreaksDayEnity");
        return {};
    }
    QList<QDateTime> dates;
    while (query.next()) {
        // A value that does not convert to a date is skipped, and the other rows still count.
        if (const std::optional<QDateTime> date = StoreValue::toDate(query.value(0)))
            dates.append(*date);
    }
    return dates;
}
