#pragma once

#include "ui/RouteValue.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

// The navigation path of the main view: the route values of the pages pushed above its
// root, first pushed first, and optionally one page shown above them that is not on the
// path (it has its own way to close). Every change computes the steps that bring the
// page stack from what it shows to what the path holds; the view only carries them out.
class PathModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY pathChanged)
    // Pages the stack shows above its root, the page above the path included.
    Q_PROPERTY(int depth READ depth NOTIFY pathChanged)

public:
    explicit PathModel(QObject *parent = nullptr);

    const QList<RouteValue> &path() const { return m_path; }
    int count() const { return int(m_path.size()); }
    int depth() const { return int(m_shown.size()); }
    // Replaces the whole path (an empty one returns to the root).
    void setPath(const QList<RouteValue> &path);
    void append(const RouteValue &route);

    // A route value made by a feature's route factory; anything else is refused.
    Q_INVOKABLE bool append(const QVariant &route);
    // Pops the last k pages at once; asking for more than the path holds empties it.
    Q_INVOKABLE void removeLast(int k = 1);
    // Returns to the root in one step.
    Q_INVOKABLE void clear();
    // Closes the top page the way its own dismissal would.
    Q_INVOKABLE void popTop();

    // Shows route above the path until it is cleared; dismiss closes it from the user's
    // side (back key, swipe). A null route removes it.
    void setOverlay(const RouteValue &route, std::function<void()> dismiss);
    bool hasOverlay() const { return !m_overlay.isNull(); }

    // What a page just did, said to a screen reader as it goes on ("Meal saved"): the main
    // view presents it politely, wherever the keyboard lands, since the page saying it
    // may be leaving.
    Q_INVOKABLE void say(const QString &text) { emit said(text); }

    Q_INVOKABLE QString kindAt(int index) const;
    RouteValue at(int index) const { return m_path.value(index); }
    // A number that names the entry at index for as long as it stays in the path.
    Q_INVOKABLE double entryIdAt(int index) const;

signals:
    void pathChanged();
    // The stack keeps its first `keep` pages above the root, pops the rest and pushes
    // `push` (route values, bottom first) on them.
    void stackSteps(int keep, const QVariantList &push);
    void said(const QString &text);

private:
    void sync();

    QList<RouteValue> m_path;
    QList<quint64> m_ids;
    RouteValue m_overlay;
    quint64 m_overlayId = 0;
    std::function<void()> m_overlayDismiss;
    QList<quint64> m_shown; // the entries the stack shows, bottom first
    quint64 m_nextId = 1;
};
