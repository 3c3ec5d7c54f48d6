/*
 * Keeps each route type's entry under its meta type id, with m_order beside the hash because QHash
 * keeps no insertion order. page() turns a route value into a file, properties and tap flag;
 * PageEnvironment::function makes JavaScript functions that call into C++.
 */
#include "ui/RouteTable.h"
#include "ui/UiLog.h"

#include <QDebug>
#include <QJSEngine>

namespace {
// Carries a C++ callable into JavaScript; owned by the engine, which keeps it alive for
// as long as the function made from it is reachable.
class JsCallable : public QObject
{
    Q_OBJECT
public:
    explicit JsCallable(std::function<void(const QVariantList &)> f)
        : m_f(std::move(f))
    {
    }
    Q_INVOKABLE void call(const QVariantList &arguments) const
    {
        if (m_f)
            m_f(arguments);
    }

private:
    std::function<void(const QVariantList &)> m_f;
};
} // namespace

QJSValue PageEnvironment::function(std::function<void(const QVariantList &)> f) const
{
    if (!engine)
        return QJSValue();
    QJSValue callable = engine->newQObject(new JsCallable(std::move(f)));
    // The wrapper packs its arguments into the one list that call takes: f(1, 2) arrives as a list
    // of two, f() as an empty one. Its closure over o keeps the JsCallable reachable.
    QJSValue wrap = engine->evaluate(QStringLiteral(
        "(function (o) { return function () { o.call(Array.prototype.slice.call(arguments)) } })"));
    return wrap.call({ callable });
}

void RouteTable::insert(QMetaType type, Erased entry)
{
    // The first entry stays, and m_order never holds an id twice.
    if (m_entries.contains(type.id())) {
        qCWarning(lcUi) << "Route type added twice:" << type.name();
        return;
    }
    m_order.append(type.id());
    m_entries.insert(type.id(), std::move(entry));
}

std::optional<RouteTable::Page> RouteTable::page(const RouteValue &route, const PageEnvironment &env) const
{
    const auto it = m_entries.constFind(route.type().id());
    // Checked before the entry's callables run, as they dereference get<T>(), which is null for
    // another type.
    if (route.isNull() || it == m_entries.constEnd())
        return std::nullopt;
    return Page { it->page, it->properties(route, env), it->vibrates(route) };
}

QList<QByteArray> RouteTable::kinds() const
{
    QList<QByteArray> names;
    for (int id : m_order)
        names.append(QByteArray(QMetaType(id).name()));
    return names;
}

QList<RouteValue> RouteTable::samples() const
{
    QList<RouteValue> all;
    for (int id : m_order)
        all.append(m_entries.value(id).samples);
    return all;
}

#include "RouteTable.moc"
