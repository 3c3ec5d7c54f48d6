#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

// Read and write access to a whole number owned by the page that pushed a route.
struct IntBinding
{
    Q_GADGET
    QML_VALUE_TYPE(intBinding)
public:
    std::function<qint64()> get;
    std::function<void(qint64)> set;
    Q_INVOKABLE qint64 value() const { return get ? get() : 0; }
    Q_INVOKABLE void setValue(qint64 v) const
    {
        if (set)
            set(v);
    }
};

// Read and write access to a text owned by the page that pushed a route.
struct TextBinding
{
    Q_GADGET
    QML_VALUE_TYPE(textBinding)
public:
    std::function<QString()> get;
    std::function<void(QString)> set;
    Q_INVOKABLE QString value() const { return get ? get() : QString(); }
    Q_INVOKABLE void setValue(const QString &v) const
    {
        if (set)
            set(v);
    }
};

// Helpers for the route factories that QML calls: JavaScript callbacks and object
// properties turned into C++ callables a route value can carry.
namespace RouteCallbacks {

// The value when the variant holds a T, the fallback otherwise.
template<class T> T valueOr(const QVariant &value, T fallback = {})
{
    return value.metaType() == QMetaType::fromType<T>() ? value.value<T>() : fallback;
}

// Calls a JavaScript function with arguments converted by its engine, and gives back what
// it returned (invalid for undefined); empty when the value is not a function. Nothing
// happens once the engine of context is gone.
std::function<QVariant(const QVariantList &)> fromJs(const QJSValue &function, const QObject *context);

// Reads and writes a property of owner for as long as owner lives.
IntBinding intProperty(QObject *owner, const QString &property);
TextBinding textProperty(QObject *owner, const QString &property);

} // namespace RouteCallbacks
