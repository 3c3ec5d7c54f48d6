#include "store/StoreChanges.h"

#include "store/ManagedObject.h"

#include <algorithm>

std::optional<StoreChange> StoreChanges::of(EntityKind kind) const
{
    for (const StoreChange &change : changes) {
        if (change.kind == kind)
            return change;
    }
    return std::nullopt;
}

bool StoreChanges::touchesDay(EntityKind kind, const QDate &day) const
{
    for (const StoreChange &change : changes) {
        if (change.kind == kind)
            return change.allRows || change.days.contains(day);
    }
    return false;
}

bool StoreChanges::touchesId(EntityKind kind, const QUuid &id) const
{
    for (const StoreChange &change : changes) {
        if (change.kind == kind)
            return change.allRows || change.ids.contains(id);
    }
    return false;
}

StoreChangesBuilder::Pending &StoreChangesBuilder::pending(EntityKind kind)
{
    if (!m_order.contains(kind))
        m_order.append(kind);
    return m_pending[int(kind)];
}

void StoreChangesBuilder::addRow(EntityKind kind, const QVariantList &columns, int idColumn, int dateColumn)
{
    addRow(kind, idColumn < 0 ? QVariant() : columns.value(idColumn),
        dateColumn < 0 ? QVariant() : columns.value(dateColumn));
}

void StoreChangesBuilder::addRow(EntityKind kind, const QVariant &id, const QVariant &date)
{
    Pending &entry = pending(kind);
    if (const std::optional<QUuid> uuid = StoreValue::toUuid(id); uuid && !uuid->isNull())
        entry.ids.insert(*uuid);
    if (const std::optional<QDateTime> when = StoreValue::toDate(date))
        entry.days.insert(when->toTimeZone(m_zone).date());
}

void StoreChangesBuilder::addAll(EntityKind kind)
{
    pending(kind).allRows = true;
}

StoreChanges StoreChangesBuilder::build() const
{
    StoreChanges result;
    for (const EntityKind kind : m_order) {
        const Pending &entry = *m_pending.constFind(int(kind));
        StoreChange change;
        change.kind = kind;
        change.allRows = entry.allRows;
        if (!entry.allRows) {
            change.ids = QList<QUuid>(entry.ids.cbegin(), entry.ids.cend());
            change.days = QList<QDate>(entry.days.cbegin(), entry.days.cend());
            std::sort(change.ids.begin(), change.ids.end());
            std::sort(change.days.begin(), change.days.end());
        }
        result.changes.append(change);
    }
    return result;
}
