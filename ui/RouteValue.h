#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QMetaType>
#include <QVariant>

#include <concepts>
#include <memory>

// A type that can name a pushed page: a gadget with its own equality and hashing. Each
// feature folder declares its route types beside the pages they open.
template<class T>
concept RouteType = requires(const T &a, const T &b)
{
    T::staticMetaObject;
    {
        a == b
        } -> std::convertible_to<bool>;
    {
        qHash(a, size_t(0))
        } -> std::convertible_to<size_t>;
};

// One value of any route type, as the navigation path holds it. Two values are equal when
// they are of the same route type and equal by that type's own rule; callbacks that a
// value carries travel with it and are never compared.
class RouteValue
{
public:
    RouteValue() = default;
    template<RouteType T>
    RouteValue(T value) // NOLINT: a route value is made from any route type implicitly
        : m_value(std::make_shared<const Holder<T>>(std::move(value)))
    {
    }

    bool isNull() const { return !m_value; }
    // The route type; invalid for a null value.
    QMetaType type() const { return m_value ? m_value->type() : QMetaType(); }
    // The route type's name ("SetLogPageLink"): how pages, tests and messages name a kind.
    QByteArray kind() const { return m_value ? QByteArray(m_value->type().name()) : QByteArray(); }
    // The value itself, when it is of type T.
    template<RouteType T> const T *get() const
    {
        return type() == QMetaType::fromType<T>() ? &static_cast<const Holder<T> *>(m_value.get())->value
                                                  : nullptr;
    }
    // The gadget, for QML to read its properties and call its invokables.
    QVariant toVariant() const { return m_value ? m_value->toVariant() : QVariant(); }

    friend bool operator==(const RouteValue &a, const RouteValue &b)
    {
        if (!a.m_value || !b.m_value)
            return !a.m_value && !b.m_value;
        return a.type() == b.type() && a.m_value->equals(*b.m_value);
    }
    friend size_t qHash(const RouteValue &route, size_t seed = 0)
    {
        if (!route.m_value)
            return seed;
        return route.m_value->hash(qHash(route.kind(), seed));
    }

private:
    struct Base
    {
        virtual ~Base() = default;
        virtual QMetaType type() const = 0;
        virtual bool equals(const Base &other) const = 0;
        virtual size_t hash(size_t seed) const = 0;
        virtual QVariant toVariant() const = 0;
    };
    template<class T> struct Holder final : Base
    {
        explicit Holder(T v)
            : value(std::move(v))
        {
        }
        QMetaType type() const override { return QMetaType::fromType<T>(); }
        bool equals(const Base &other) const override
        {
            return value == static_cast<const Holder<T> &>(other).value;
        }
        size_t hash(size_t seed) const override { return qHash(value, seed); }
        QVariant toVariant() const override { return QVariant::fromValue(value); }
        T value;
    };

    std::shared_ptr<const Base> m_value;
};

Q_DECLARE_METATYPE(RouteValue)

// Wraps a route value for QML, which hands it on to the path unchanged.
template<RouteType T> QVariant routeVariant(T value)
{
    return QVariant::fromValue(RouteValue(std::move(value)));
}
