#pragma once

#include "ui/PageEnvironment.h"
#include "ui/RouteValue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// The pages that route values open. Each feature folder adds its route types, each with
// the page that shows it, how that page's properties are filled from the value and the
// environment, and whether the page taps once when it is pushed. The main view asks the
// table for the page of every value pushed on its path.
class RouteTable : public QObject
{
    Q_OBJECT

public:
    template<RouteType T> struct Entry
    {
        // The page's QML file, e.g. qrc:/qt/qml/Brivo/Food/SetLogPage.qml.
        QUrl page;
        std::function<QVariantMap(const T &, const PageEnvironment &)> properties;
        std::function<bool(const T &)> vibrates = [](const T &) { return true; };
        // Values that open the page with sample data (the page tour walks them).
        QList<T> samples;
    };

    struct Page
    {
        QUrl component;
        QVariantMap properties;
        bool vibrates = false;
    };

    explicit RouteTable(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    template<RouteType T> void add(Entry<T> entry)
    {
        Erased erased;
        erased.page = entry.page;
        erased.properties
            = [fill = std::move(entry.properties)](const RouteValue &route, const PageEnvironment &env) {
                  return fill ? fill(*route.get<T>(), env) : QVariantMap();
              };
        erased.vibrates
            = [v = std::move(entry.vibrates)](const RouteValue &route) { return v && v(*route.get<T>()); };
        for (T &sample : entry.samples)
            erased.samples.append(RouteValue(std::move(sample)));
        insert(QMetaType::fromType<T>(), std::move(erased));
    }

    bool contains(const RouteValue &route) const { return m_entries.contains(route.type().id()); }
    // The page a value opens; none for a type no feature added.
    std::optional<Page> page(const RouteValue &route, const PageEnvironment &env) const;
    // One value or more of every route type, in the order the types were added.
    QList<RouteValue> samples() const;
    // The names of the route types added, in the order they were added.
    QList<QByteArray> kinds() const;

private:
    struct Erased
    {
        QUrl page;
        std::function<QVariantMap(const RouteValue &, const PageEnvironment &)> properties;
        std::function<bool(const RouteValue &)> vibrates;
        QList<RouteValue> samples;
    };
    void insert(QMetaType type, Erased entry);

    QHash<int, Erased> m_entries;
    QList<int> m_order;
};
