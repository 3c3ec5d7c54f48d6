#pragma once

#include "model/MeasurementType.h"
#include "services/OnboardingAnswers.h"
#include "services/PreferenceKeys.h"
#include "services/UnitSwitches.h"
#include "services/UserDefault.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>
#include <optional>

class AnalyticsClient;
struct DayGoals;
class Clock;
class KeyValueSuite;
class QJSEngine;
class QQmlEngine;

// The signed-in account as the analytics profile copy needs it.
struct PreferencesAccount
{
    QString userId;
    std::optional<QString> displayName;
    std::optional<QString> email;
};

// Where the profile copy finds the signed-in account; none means not signed in.
using PreferencesAccountSource = std::function<std::optional<PreferencesAccount>()>;

// What a Preferences instance works with besides its store. Every field may stay empty.
struct PreferencesCollaborators
{
    // "Now", for the date defaults and the age; none: the system clock.
    const Clock *clock = nullptr;
    // Receives the mirrors and the profile copy; none: mirrors are only logged.
    AnalyticsClient *analytics = nullptr;
    // The signed-in account for the profile copy; none: nobody is signed in.
    PreferencesAccountSource accountSource;
};

// The app-wide store of the user's profile, plan goals, unit system and feature flags:
// one JSON value per key in a key-value suite, each write announced by its change
// signal and, for most keys, mirrored to the analytics user profile. QML binds to the
// properties; enumerated values appear there as their raw texts ("" for none). The keys
// themselves are listed once, in PreferenceKeys.h.
class Preferences : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

// One property per preference, in the form the table gives it for QML.
#define BRIVO_PREFERENCE_PROPERTY_Plain(Type, name, Name)                                                    \
    Q_PROPERTY(Type name READ name WRITE set##Name NOTIFY name##Changed)
#define BRIVO_PREFERENCE_PROPERTY_Text(Type, name, Name)                                                     \
    Q_PROPERTY(QString name READ name##Text WRITE set##Name##Text NOTIFY name##Changed)
#define BRIVO_PREFERENCE_PROPERTY_Variant(Type, name, Name)                                                  \
    Q_PROPERTY(QVariant name READ name##Value WRITE set##Name##Value NOTIFY name##Changed)
#define BRIVO_PREFERENCE_PROPERTY_Hidden(Type, name, Name)
#define BRIVO_PREFERENCE_PROPERTY(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)        \
    BRIVO_PREFERENCE_PROPERTY_##form(Type, name, Name)
    BRIVO_PREFERENCES(BRIVO_PREFERENCE_PROPERTY)
    // Whole calendar years from the birthday to now.
    Q_PROPERTY(qint64 age READ age NOTIFY birthdayChanged)

public:
    using AccountSource = PreferencesAccountSource;
    using Collaborators = PreferencesCollaborators;

    // An instance over the store chooseStore() picks.
    explicit Preferences(QObject *parent = nullptr);
    explicit Preferences(Collaborators collaborators, QObject *parent = nullptr);
    // An instance over the given store; reads and writes nothing.
    explicit Preferences(
        std::shared_ptr<KeyValueSuite> store, Collaborators collaborators = {}, QObject *parent = nullptr);
    ~Preferences() override;

    // The instance the composition root installed, for QML's singleton.
    static Preferences &shared();

    // The app-group suite when it holds a true "migratedToAppGroup", or when neither it
    // nor the standard store says otherwise; the standard store of an installation that
    // was onboarded before the app group existed.
    static std::shared_ptr<KeyValueSuite> chooseStore();
    std::shared_ptr<KeyValueSuite> store() const;

// A getter and a setter per preference; a write stores, announces, then mirrors.
#define BRIVO_PREFERENCE_ACCESSORS(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)       \
    Type name() const;                                                                                       \
    void set##Name(PreferenceArgument<Type> value);
    BRIVO_PREFERENCES(BRIVO_PREFERENCE_ACCESSORS)

    qint64 age() const;
    // The day's goals (calories, protein, carbs, fats) that a day's figures count against.
    DayGoals dayGoals() const;

// QML forms of the enumerated and optional values. An unknown text is ignored.
#define BRIVO_PREFERENCE_FORM_Plain(Type, name, Name)
#define BRIVO_PREFERENCE_FORM_Hidden(Type, name, Name)
#define BRIVO_PREFERENCE_FORM_Text(Type, name, Name)                                                         \
    QString name##Text() const;                                                                              \
    void set##Name##Text(const QString &value);
#define BRIVO_PREFERENCE_FORM_Variant(Type, name, Name)                                                      \
    QVariant name##Value() const;                                                                            \
    void set##Name##Value(const QVariant &value);
#define BRIVO_PREFERENCE_FORM(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)            \
    BRIVO_PREFERENCE_FORM_##form(Type, name, Name)
    BRIVO_PREFERENCES(BRIVO_PREFERENCE_FORM)

    // Removes the stored values of the named properties, so that each reads as its default
    // again, and announces each; nothing is mirrored. Unknown names are ignored. False when
    // the store could not be written (the values read as defaults all the same, and a
    // later call or write tries again).
    bool removeValues(const QStringList &properties);
    // Why the file does not hold every value set here ("the disk is full"); none when it
    // does.
    std::optional<QString> unsavedReason() const;

    // A save the user makes, of one or several preferences: runs writes, writes the file
    // once with all of them, then answers why the file could not take them ("the disk is
    // full"). None of them is kept then, in the file (which keeps what it held) or here:
    // every value reads what the file holds, and every property is announced again, so the
    // page that saved can say so and the user can try again. None when the file holds them
    // all.
    std::optional<QString> saveTogether(const std::function<void()> &writes);
    // The same save of one property for QML (a switch, a "Done"): answers why the file
    // could not take it, or an empty text when it did. An unknown name saves nothing.
    Q_INVOKABLE QString saveValue(const QString &property, const QVariant &value);

    // Sets one property of the analytics user profile and logs it (personal values redacted).
    void setRemoteProperty(const QString &key, const QVariant &value);

    // Moves an onboarded installation's preferences from the standard store into the
    // app-group suite, once: copies every value (mirrors included), marks both stores and
    // then reads and writes the suite from this same instance, announcing every property.
    Q_INVOKABLE void migrateToAppGroup();

    // Copies the whole profile to the analytics user profile once, for a signed-in user.
    // Completes before it returns; the future is for callers that chain on it.
    QFuture<void> migrateToAnalytics();
    void setAccountSource(AccountSource source);

signals:
    // Every write through this instance, in order, with the property's name.
    void preferenceChanged(const QString &property);

#define BRIVO_PREFERENCE_SIGNAL(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)          \
    void name##Changed();
    BRIVO_PREFERENCES(BRIVO_PREFERENCE_SIGNAL)

private:
    struct Storages;
    template<class T> T read(const UserDefault<T> &storage) const;
    template<class T> void store(const UserDefault<T> &storage, const T &value);
    template<class Mirror, class T> void afterWrite(const Mirror &mirror, const T &value);
    void announce(const char *property, void (Preferences::*signal)());
    void announceAll();
    void copyInto(Preferences &target) const;
    const Clock &clock() const;

    std::shared_ptr<KeyValueSuite> m_store;
    Collaborators m_with;
    std::unique_ptr<Storages> m_storages;
};

// Makes QML's Preferences the shared instance. (Qt 6.4 constructs a fresh object for a
// default-constructible singleton type instead of calling its create(), and a second
// instance would neither see nor announce the app's writes.)
struct PreferencesForeign
{
    Q_GADGET
    QML_FOREIGN(Preferences)
    QML_NAMED_ELEMENT(Preferences)
    QML_SINGLETON

public:
    static Preferences *create(QQmlEngine *, QJSEngine *);
};
