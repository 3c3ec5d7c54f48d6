/*
 * Keeps a list of routes with an id for each entry, plus one optional overlay, and turns changes
 * to them into the steps a page stack must take. Mutators edit the routes and ids together, then
 * call sync(), which compares the wanted ids with those shown last and signals how many entries to
 * keep and which routes to push.
 */
#include "ui/PathModel.h"
#include "ui/UiLog.h"

#include <QDebug>

PathModel::PathModel(QObject *parent)
    : QObject(parent)
{
}

void PathModel::setPath(const QList<RouteValue> &path)
{
    m_path = path;
    m_ids.clear();
    // Fresh ids even for routes equal to the old ones, so a new path replaces the shown entries
    // instead of reusing them.
    for (qsizetype i = 0; i < m_path.size(); ++i)
        m_ids.append(m_nextId++);
    sync();
}

void PathModel::append(const RouteValue &route)
{
    if (route.isNull())
        return;
    m_path.append(route);
    m_ids.append(m_nextId++);
    sync();
}

bool PathModel::append(const QVariant &route)
{
    if (route.metaType() != QMetaType::fromType<RouteValue>() || route.value<RouteValue>().isNull()) {
        qCWarning(lcUi) << "Not a route value:" << route.metaType().name();
        return false;
    }
    append(route.value<RouteValue>());
    return true;
}

void PathModel::removeLast(int k)
{
    // Asking for more than there is empties the path; a negative count removes nothing.
    const qsizetype n = std::clamp<qsizetype>(k, 0, m_path.size());
    m_path.resize(m_path.size() - n);
    m_ids.resize(m_ids.size() - n);
    sync();
}

void PathModel::clear()
{
    setPath({});
}

void PathModel::popTop()
{
    if (hasOverlay()) {
        if (m_overlayDismiss)
            m_overlayDismiss();
        else
            setOverlay({}, {});
        return;
    }
    if (!m_path.isEmpty())
        removeLast(1);
}

void PathModel::setOverlay(const RouteValue &route, std::function<void()> dismiss)
{
    m_overlay = route;
    m_overlayDismiss = std::move(dismiss);
    m_overlayId = route.isNull() ? 0 : m_nextId++;
    sync();
}

QString PathModel::kindAt(int index) const
{
    return index >= 0 && index < m_path.size() ? QString::fromLatin1(m_path.at(index).kind()) : QString();
}

double PathModel::entryIdAt(int index) const
{
    return index >= 0 && index < m_ids.size() ? double(m_ids.at(index)) : -1.0;
}

void PathModel::sync()
{
    QList<quint64> wanted = m_ids;
    QList<RouteValue> routes = m_path;
    if (!m_overlay.isNull()) {
        wanted.append(m_overlayId);
        routes.append(m_overlay);
    }
    // With ids 1, 2, 9 shown, 9 being the overlay, and 1, 2, 10, 9 wanted, two are kept, and the
    // new route and the overlay are both pushed.
    qsizetype keep = 0;
    while (keep < m_shown.size() && keep < wanted.size() && m_shown.at(keep) == wanted.at(keep))
        ++keep;
    const qsizetype popped = m_shown.size() - keep;
    QVariantList push;
    for (qsizetype i = keep; i < wanted.size(); ++i)
        push.append(QVariant::fromValue(routes.at(i)));
    const bool moved = popped > 0 || !push.isEmpty();
    m_shown = wanted;
    emit pathChanged();
    if (moved)
        emit stackSteps(int(keep), push);
}
