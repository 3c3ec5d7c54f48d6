#pragma once

#include "services/AppEnvironment.h"
#include "ui/RouteCallbacks.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

// The single-nutrient edit page: a working copy of one value of the food open on the
// detail page. Revert puts the bound value back into the field; Done writes the field
// through the binding (once, also when unchanged). Text that is no whole number from 0
// to the store's largest value is refused with a message and writes nothing.
class FixMacroViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant macroVal READ macroValVariant WRITE setMacroValVariant NOTIFY changed)
    Q_PROPERTY(QString macroLabel MEMBER m_macroLabel NOTIFY changed)
    Q_PROPERTY(qint64 outOf MEMBER m_outOf NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString valueLine READ valueLine NOTIFY changed)
    Q_PROPERTY(QString outOfLine READ outOfLine NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Haptics.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY changed)

public:
    explicit FixMacroViewModel(QObject *parent = nullptr);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    IntBinding macroVal() const { return m_macroVal; }
    void setMacroVal(const IntBinding &binding);
    QVariant macroValVariant() const { return QVariant::fromValue(m_macroVal); }
    // Anything but a binding (a preview without a detail page) reads as 0 and writes nowhere.
    void setMacroValVariant(const QVariant &binding);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString errorText() const { return m_error; }
    QString valueLine() const;
    QString outOfLine() const;
    QString title() const { return QStringLiteral("Edit ") + m_macroLabel; }

    // Each showing of the page: the field holds the bound value again.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void revert();
    // True when the value was written (the page then closes).
    Q_INVOKABLE bool done();

signals:
    void changed();

private:
    IntBinding m_macroVal;
    QString m_macroLabel;
    qint64 m_outOf = 0;
    QString m_text;
    QString m_error;
    QPointer<AppEnvironment> m_environment;
};
