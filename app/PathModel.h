#pragma once

#include "app/RouteValues.h"

#include <QList>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The navigation path of the main view: the route values of the pages pushed above its
// root, first pushed first. The main view's stack follows every change.
class PathModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY pathChanged)

public:
    explicit PathModel(QObject *parent = nullptr);

    const QList<RouteValue> &path() const { return m_path; }
    int count() const { return int(m_path.size()); }
    // Replaces the whole path (an empty one returns to the root).
    void setPath(const QList<RouteValue> &path);
    void append(const RouteValue &route);

    // A route value made by the Routes factory; anything else is refused with a warning.
    Q_INVOKABLE bool append(const QVariant &route);
    // Pops the last k pages at once; asking for more than the path holds empties it.
    Q_INVOKABLE void removeLast(int k = 1);
    // Returns to the root in one step.
    Q_INVOKABLE void clear();

    Q_INVOKABLE RouteKind::Kind kindAt(int index) const;
    Q_INVOKABLE QVariant routeAt(int index) const;
    // A number that names the entry at index for as long as it stays in the path; the stack
    // uses it to tell a page that is still on the path from one replaced by an equal value.
    Q_INVOKABLE double entryIdAt(int index) const;

signals:
    void pathChanged();

private:
    QList<RouteValue> m_path;
    QList<quint64> m_ids;
    quint64 m_nextId = 1;
};
