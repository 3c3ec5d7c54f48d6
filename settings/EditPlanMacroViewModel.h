#pragma once

#include "services/AppEnvironment.h"
#include "settings/SettingsServices.h"
#include "ui/RouteCallbacks.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

// The plan-value edit page: one figure of the plan typed into a field, put back by
// "Revert" and written through the route value's binding by "Done". A figure of 0 or
// less is refused with a message.
class EditPlanMacroViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services MEMBER m_services NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment MEMBER m_environment NOTIFY environmentChanged)
    Q_PROPERTY(QVariant link WRITE setLink READ link NOTIFY linkChanged)
    Q_PROPERTY(qint64 macroVal READ macroVal NOTIFY valuesChanged)
    Q_PROPERTY(qint64 currentVal READ currentVal WRITE setCurrentVal NOTIFY valuesChanged)
    Q_PROPERTY(QString macroLabel READ macroLabel NOTIFY linkChanged)
    Q_PROPERTY(QString imageName READ imageName NOTIFY linkChanged)
    Q_PROPERTY(QColor color READ color NOTIFY linkChanged)
    Q_PROPERTY(QString title READ title NOTIFY linkChanged)
    // The stored figure with its unit ("150g", or "2000" for calories).
    Q_PROPERTY(QString valueText READ valueText NOTIFY valuesChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY valuesChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    explicit EditPlanMacroViewModel(QObject *parent = nullptr);

    QVariant link() const { return m_link; }
    // Takes the figure's binding, label, colour and image, and starts the field at the figure.
    void setLink(const QVariant &link);
    void setBinding(IntBinding binding, const QString &label, const QColor &color, const QString &imageName);

    qint64 macroVal() const { return m_binding.value(); }
    qint64 currentVal() const { return m_current; }
    void setCurrentVal(qint64 value);
    QString macroLabel() const { return m_label; }
    QString imageName() const { return m_image; }
    QColor color() const { return m_color; }
    QString title() const { return QStringLiteral("Edit ") + m_label + QStringLiteral(" Goal"); }
    QString valueText() const;
    QString currentText() const;
    QString errorMessage() const { return m_error; }

    // A whole number of the current locale becomes the typed value; other text is ignored.
    Q_INVOKABLE void setCurrentText(const QString &text);
    Q_INVOKABLE void revert();
    // True when the figure was written and the page may close.
    Q_INVOKABLE bool done();

signals:
    void servicesChanged();
    void environmentChanged();
    void linkChanged();
    void valuesChanged();
    void errorMessageChanged();

private:
    void setError(const QString &error);

    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    QVariant m_link;
    IntBinding m_binding;
    QString m_label;
    QString m_image;
    QColor m_color;
    qint64 m_current = 0;
    QString m_error;
};
