/*
 * Keeps the route values and a parallel list of entry ids in step: each change alters both lists,
 * then emits pathChanged once, so listeners see equal lengths. Ids come from a counter that is
 * never reset, so none is reused.
 */
#include "app/PathModel.h"

#include <QDebug>

PathModel::PathModel(QObject *parent)
    : QObject(parent)
{
}

void PathModel::setPath(const QList<RouteValue> &path)
{
    m_path = path;
    m_ids.clear();
    for (qsizetype i = 0; i < m_path.size(); ++i)
        m_ids.append(m_nextId++);
    emit pathChanged();
}

void PathModel::append(const RouteValue &route)
{
    m_path.append(route);
    m_ids.append(m_nextId++);
    emit pathChanged();
}

bool PathModel::append(const QVariant &route)
{
    const std::optional<RouteValue> value = routeFromVariant(route);
    if (!value) {
        qWarning() << "Not a route value:" << route.metaType().name();
        return false;
    }
    append(*value);
    return true;
}

void PathModel::removeLast(int k)
{
    // k is held to the path's size: with 3 entries, 5 removes 3 and -1 removes none, though
    // pathChanged is still emitted.
    const qsizetype n = std::clamp<qsizetype>(k, 0, m_path.size());
    m_path.resize(m_path.size() - n);
    m_ids.resize(m_ids.size() - n);
    emit pathChanged();
}

void PathModel::clear()
{
    setPath({});
}

RouteKind::Kind PathModel::kindAt(int index) const
{
    return index >= 0 && index < m_path.size() ? routeKind(m_path.at(index)) : RouteKind::Kind(-1);
}

QVariant PathModel::routeAt(int index) const
{
    return index >= 0 && index < m_path.size() ? routeToVariant(m_path.at(index)) : QVariant();
}

double PathModel::entryIdAt(int index) const
{
    // Ids start at 1, so -1 can't name an entry.
    return index >= 0 && index < m_ids.size() ? double(m_ids.at(index)) : -1.0;
}
