/*
 * Wraps JavaScript functions and named object properties in callables that may outlive what they
 * refer to. Each holds its engine or owner through a QPointer and, once that is gone, returns an
 * empty value or does nothing.
 */
#include "ui/RouteCallbacks.h"

#include <QJSEngine>

namespace RouteCallbacks {

std::function<QVariant(const QVariantList &)> fromJs(const QJSValue &function, const QObject *context)
{
    // The empty std::function must be tested before use, since calling it throws.
    if (!function.isCallable())
        return {};
    QPointer<QJSEngine> engine(qjsEngine(context));
    return [function, engine](const QVariantList &arguments) -> QVariant {
        if (!engine)
            return {};
        QJSValueList values;
        for (const QVariant &argument : arguments)
            values.append(engine->toScriptValue(argument));
        // QJSValue::call is not const and the captured function is, so the call goes through a
        // copy.
        QJSValue callable = function;
        const QJSValue answer = callable.call(values);
        return answer.isUndefined() || answer.isNull() ? QVariant() : answer.toVariant();
    };
}

namespace {
template<class V> std::function<V()> getter(QObject *owner, const QString &property)
{
    QPointer<QObject> target(owner);
    const QByteArray name = property.toUtf8();
    // An int property holding 5 reads as qint64 5; a missing one reads as 0 or an empty string.
    return [target, name] { return target ? target->property(name).value<V>() : V(); };
}

template<class V> std::function<void(V)> setter(QObject *owner, const QString &property)
{
    QPointer<QObject> target(owner);
    const QByteArray name = property.toUtf8();
    return [target, name](V value) {
        if (target)
            target->setProperty(name, QVariant::fromValue(value));
    };
}
} // namespace

IntBinding intProperty(QObject *owner, const QString &property)
{
    return IntBinding { getter<qint64>(owner, property), setter<qint64>(owner, property) };
}

TextBinding textProperty(QObject *owner, const QString &property)
{
    return TextBinding { getter<QString>(owner, property), setter<QString>(owner, property) };
}

} // namespace RouteCallbacks
