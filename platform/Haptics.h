#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// Haptic feedback. There is no vibration device on the desktop, so every feedback is
// recorded (and announced through feedbackGiven) instead; tests read the record or
// install their own instance with Shared<Haptics>::set().
class Haptics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Feedback {
        LightImpact,
        MediumImpact,
        HeavyImpact,
        SuccessNotification,
        WarningNotification,
        ErrorNotification,
        SoftImpact,
        RigidImpact,
    };
    Q_ENUM(Feedback)

    enum ImpactStyle { Light, Medium, Heavy, Soft, Rigid };
    Q_ENUM(ImpactStyle)

    enum NotificationType { Success, Warning, Error };
    Q_ENUM(NotificationType)

    explicit Haptics(QObject *parent = nullptr);

    static Haptics &shared();

    // One impact, as from a generator made on the spot (the default is the app's tap).
    Q_INVOKABLE void impact(ImpactStyle style = Light);
    Q_INVOKABLE void notify(NotificationType type);
    // The light impact that buttons changing data give.
    Q_INVOKABLE void tap() { impact(Light); }

    QList<Feedback> feedbacks() const { return m_feedbacks; }
    int count() const { return int(m_feedbacks.size()); }
    Q_INVOKABLE int countOf(Feedback feedback) const { return int(m_feedbacks.count(feedback)); }
    Q_INVOKABLE void clear();

signals:
    void feedbackGiven(Haptics::Feedback feedback);
    void countChanged();

protected:
    // Where a device would vibrate; the desktop only records.
    virtual void perform(Feedback feedback);

private:
    QList<Feedback> m_feedbacks;
};

// Makes QML's Haptics the shared instance. (Qt 6.4 would construct a fresh object for a
// default-constructible singleton type instead of calling its create().)
struct HapticsForeign
{
    Q_GADGET
    QML_FOREIGN(Haptics)
    QML_NAMED_ELEMENT(Haptics)
    QML_SINGLETON

public:
    static Haptics *create(QQmlEngine *, QJSEngine *);
};
