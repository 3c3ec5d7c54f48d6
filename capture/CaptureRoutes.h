#pragma once

#include "ui/RouteCallbacks.h"
#include "ui/RouteValue.h"

#include <QJSValue>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;
class RouteTable;

// Opens the meal-description page.
struct LogWithTextPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(logWithTextPageLink)
    Q_PROPERTY(QVariant initialText READ initialTextVariant)
public:
    std::optional<QString> initialText;
    std::function<void(QString)> onSubmit;
    // How the page closes itself; empty: it pops itself off the path.
    std::function<void()> onDismiss;

    QVariant initialTextVariant() const { return initialText ? QVariant(*initialText) : QVariant(); }
    Q_INVOKABLE void submit(const QString &text) const
    {
        if (onSubmit)
            onSubmit(text);
    }
    bool operator==(const LogWithTextPageLink &) const { return true; }
};
inline size_t qHash(const LogWithTextPageLink &, size_t seed = 0)
{
    return seed;
}

// The capture pages' route values, made in QML (CaptureRoutes.logWithTextPageLink(...)),
// and the pages they open.
class CaptureRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant logWithTextPageLink(const QVariant &initialText, const QJSValue &onSubmit) const;

    static void addPages(RouteTable &table);
    static CaptureRoutes *create(QQmlEngine *, QJSEngine *) { return new CaptureRoutes; }
};
