#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QTimeZone>
#include <QUuid>
#include <QVariantList>

#include <optional>

// The kinds of rows the store keeps.
enum class EntityKind { food, savedFood, exercise, weightLog, streakDay };

// What one committed write changed of one kind of row.
struct StoreChange
{
    EntityKind kind = EntityKind::food;
    // Every row of the kind may have changed (the wipe); ids and days are empty then.
    bool allRows = false;
    // The ids of the rows inserted, edited or deleted (an edited id counts before and
    // after), ascending, each once. Rows without an id are not listed.
    QList<QUuid> ids;
    // The calendar days, in the store clock's time zone, of those rows' dates before and
    // after the write, ascending, each once. Empty for kinds without a date (saved foods).
    QList<QDate> days;

    bool operator==(const StoreChange &) const = default;
};

// What one committed save, batch update or wipe changed: one entry per kind of row it
// touched, in the order they were first written. A reader connects to
// PersistenceController::changed and refetches only what it shows, e.g. a day's log:
//     connect(&store, &PersistenceController::changed, this, [this](const StoreChanges &changes) {
//         if (changes.touchesDay(EntityKind::food, m_day) || changes.touchesDay(EntityKind::exercise, m_day))
//             refetch();
//     });
class StoreChanges
{
public:
    QList<StoreChange> changes;

    bool isEmpty() const { return changes.isEmpty(); }
    // The entry of kind, or nullopt when no row of that kind changed.
    std::optional<StoreChange> of(EntityKind kind) const;
    bool touches(EntityKind kind) const { return of(kind).has_value(); }
    // Whether a row of kind dated on day (or, for a wipe, any row of kind) changed.
    bool touchesDay(EntityKind kind, const QDate &day) const;
    // Whether the row of kind with id (or, for a wipe, any row of kind) changed.
    bool touchesId(EntityKind kind, const QUuid &id) const;

    bool operator==(const StoreChanges &) const = default;
};

Q_DECLARE_METATYPE(StoreChanges)

// Collects what a write touches, row by row, from the rows' column values; the store's
// own writers use it. Ids and days are kept in sets so that large batches stay linear.
class StoreChangesBuilder
{
public:
    explicit StoreChangesBuilder(QTimeZone zone)
        : m_zone(std::move(zone))
    {
    }

    // One row of kind, with its id and date at the given column positions (-1: none).
    void addRow(EntityKind kind, const QVariantList &columns, int idColumn, int dateColumn);
    void addRow(EntityKind kind, const QVariant &id, const QVariant &date);
    // Every row of kind.
    void addAll(EntityKind kind);

    bool isEmpty() const { return m_order.isEmpty(); }
    StoreChanges build() const;

private:
    struct Pending
    {
        bool allRows = false;
        QSet<QUuid> ids;
        QSet<QDate> days;
    };
    Pending &pending(EntityKind kind);

    QTimeZone m_zone;
    QList<EntityKind> m_order;
    QHash<int, Pending> m_pending;
};
