#pragma once

#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "services/AppEnvironment.h"
#include "services/BodyMeasures.h"
#include "services/OnboardingAnswers.h"
#include "settings/SettingsServices.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>

// The personal-details page: the stored body profile as texts, and the four save
// operations its edit pages hand their choice to. The edit pages write nothing; the
// route values this model makes carry its save operations.
class PersonalDetailsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QString goalText READ goalText NOTIFY profileChanged)
    Q_PROPERTY(QString weightText READ weightText NOTIFY profileChanged)
    Q_PROPERTY(QString heightText READ heightText NOTIFY profileChanged)
    Q_PROPERTY(QString birthdayText READ birthdayText NOTIFY profileChanged)
    Q_PROPERTY(QString genderText READ genderText NOTIFY profileChanged)
    // Why the last save could not be kept (a weight the store refused, or values the
    // preferences file could not take: "the disk is full"); empty after a good save.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    explicit PersonalDetailsViewModel(QObject *parent = nullptr);

    SettingsServices *services() const { return m_services; }
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    QString goalText() const;
    QString weightText() const;
    QString heightText() const;
    // The date of birth as a short numeric date of the current locale.
    QString birthdayText() const;
    QString genderText() const;
    QString saveError() const { return m_saveError; }

    // Route values for the edit pages, each carrying the matching save operation (which
    // does nothing once this model is gone).
    Q_INVOKABLE QVariant goalLink();
    Q_INVOKABLE QVariant heightWeightLink();
    Q_INVOKABLE QVariant birthdayLink();
    Q_INVOKABLE QVariant genderLink();

    // Each save answers with why it was not kept (saveError), or nothing once it was.
    QString saveGoal(qint64 goal);
    // BodyMeasures::save with the weight history's update: the height's unit system
    // becomes the user's, the goal and what the user left alone are carried into it, the
    // weight is logged unless only the units changed, and a refused weight leaves
    // everything as it was, with the reason in saveError.
    QString saveHeightAndWeight(
        const UnitHeight &height, const UnitWeight &weight, const BodyMeasures::Picks &picks = {});
    // A date after now is refused (a birthday page never submits one).
    void saveBirthday(const QDateTime &date);
    void saveGender(Gender gender);

signals:
    void servicesChanged();
    void environmentChanged();
    void profileChanged();
    void saveErrorChanged();
    // A birthday or gender the preferences file refused, in the words the page shows (the
    // height-and-weight and goal pages say theirs themselves).
    void notSaved(const QString &words);

private:
    Preferences *prefs() const;
    void setSaveError(const QString &error);
    void savePreferences(const std::function<void()> &writes);
    void sayIfRefused();

    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    QMetaObject::Connection m_connection;
    QString m_saveError;
};
