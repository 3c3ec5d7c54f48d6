#pragma once

#include "model/MeasurementType.h"
#include "services/OnboardingAnswers.h"
#include "services/UserDefault.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>
#include <optional>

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

// The app-wide store of the user's profile, plan goals, unit system and feature flags:
// one JSON value per key in a key-value suite, each write announced by its change
// signal and, for most keys, mirrored to the analytics user profile. QML binds to the
// properties; enumerated values appear there as their raw texts ("" for none).
class Preferences : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool isDismissedBurnedPopup
                   READ isDismissedBurnedPopup WRITE setIsDismissedBurnedPopup
                   NOTIFY isDismissedBurnedPopupChanged)
    Q_PROPERTY(bool isBurnedCalories
                   READ isBurnedCalories WRITE setIsBurnedCalories NOTIFY isBurnedCaloriesChanged)
    Q_PROPERTY(QVariant seed READ seedValue WRITE setSeedValue NOTIFY seedChanged)
    Q_PROPERTY(QString segment READ segmentText WRITE setSegmentText NOTIFY segmentChanged)
    Q_PROPERTY(bool isStreaksFeatureFirst
                   READ isStreaksFeatureFirst WRITE setIsStreaksFeatureFirst
                   NOTIFY isStreaksFeatureFirstChanged)
    Q_PROPERTY(bool isShowedLost READ isShowedLost WRITE setIsShowedLost NOTIFY isShowedLostChanged)
    Q_PROPERTY(bool initialNotifications
                   READ initialNotifications WRITE setInitialNotifications NOTIFY initialNotificationsChanged)
    Q_PROPERTY(bool onboarded READ onboarded WRITE setOnboarded NOTIFY onboardedChanged)
    Q_PROPERTY(QString gender READ genderText WRITE setGenderText NOTIFY genderChanged)
    Q_PROPERTY(QString workoutAmount
                   READ workoutAmountText WRITE setWorkoutAmountText NOTIFY workoutAmountChanged)
    Q_PROPERTY(QDateTime birthday READ birthday WRITE setBirthday NOTIFY birthdayChanged)
    Q_PROPERTY(qint64 weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(qint64 goal READ goal WRITE setGoal NOTIFY goalChanged)
    Q_PROPERTY(QString measurementType
                   READ measurementTypeText WRITE setMeasurementTypeText NOTIFY measurementTypeChanged)
    Q_PROPERTY(qint64 heightFt READ heightFt WRITE setHeightFt NOTIFY heightFtChanged)
    Q_PROPERTY(qint64 heightIn READ heightIn WRITE setHeightIn NOTIFY heightInChanged)
    Q_PROPERTY(qint64 height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(qint64 calorieGoal READ calorieGoal WRITE setCalorieGoal NOTIFY calorieGoalChanged)
    Q_PROPERTY(qint64 proteinGoal READ proteinGoal WRITE setProteinGoal NOTIFY proteinGoalChanged)
    Q_PROPERTY(qint64 carbsGoal READ carbsGoal WRITE setCarbsGoal NOTIFY carbsGoalChanged)
    Q_PROPERTY(qint64 fatsGoal READ fatsGoal WRITE setFatsGoal NOTIFY fatsGoalChanged)
    Q_PROPERTY(bool acceptedNotifications
                   READ acceptedNotifications WRITE setAcceptedNotifications
                   NOTIFY acceptedNotificationsChanged)
    Q_PROPERTY(double weightLossRate READ weightLossRate WRITE setWeightLossRate NOTIFY weightLossRateChanged)
    Q_PROPERTY(QString promoCode READ promoCode WRITE setPromoCode NOTIFY promoCodeChanged)
    Q_PROPERTY(bool hasLoggedPromoCode
                   READ hasLoggedPromoCode WRITE setHasLoggedPromoCode NOTIFY hasLoggedPromoCodeChanged)
    Q_PROPERTY(bool hasScannedFoodLabel
                   READ hasScannedFoodLabel WRITE setHasScannedFoodLabel NOTIFY hasScannedFoodLabelChanged)
    Q_PROPERTY(QDateTime lastDayLoggedCalorieGoal
                   READ lastDayLoggedCalorieGoal WRITE setLastDayLoggedCalorieGoal
                   NOTIFY lastDayLoggedCalorieGoalChanged)
    Q_PROPERTY(QString otherAppOption
                   READ otherAppOptionText WRITE setOtherAppOptionText NOTIFY otherAppOptionChanged)
    Q_PROPERTY(QString targetWantToAchieve
                   READ targetWantToAchieveText WRITE setTargetWantToAchieveText
                   NOTIFY targetWantToAchieveChanged)
    Q_PROPERTY(QString specificDiet
                   READ specificDietText WRITE setSpecificDietText NOTIFY specificDietChanged)
    Q_PROPERTY(QString reasonNotToReachGoal
                   READ reasonNotToReachGoalText WRITE setReasonNotToReachGoalText
                   NOTIFY reasonNotToReachGoalChanged)
    Q_PROPERTY(bool migratedToAnalytics
                   READ migratedToAnalytics WRITE setMigratedToAnalytics NOTIFY migratedToAnalyticsChanged)
    Q_PROPERTY(bool migratedToAppGroup
                   READ migratedToAppGroup WRITE setMigratedToAppGroup NOTIFY migratedToAppGroupChanged)
    // Whole calendar years from the birthday to now.
    Q_PROPERTY(qint64 age READ age NOTIFY birthdayChanged)

public:
    // Chooses the store the way the shared instance does (see chooseStore()).
    explicit Preferences(QObject *parent = nullptr);
    // An instance over the given store; reads and writes nothing.
    explicit Preferences(std::shared_ptr<KeyValueSuite> store, QObject *parent = nullptr);
    ~Preferences() override;

    static Preferences &shared();

    // The app-group suite when it holds a true "migratedToAppGroup", or when neither it
    // nor the standard store says otherwise; the standard store of an installation that
    // was onboarded before the app group existed.
    static std::shared_ptr<KeyValueSuite> chooseStore();
    std::shared_ptr<KeyValueSuite> store() const;

    bool isDismissedBurnedPopup() const;
    void setIsDismissedBurnedPopup(bool value);
    bool isBurnedCalories() const;
    void setIsBurnedCalories(bool value);
    std::optional<qint64> seed() const;
    void setSeed(const std::optional<qint64> &value);
    std::optional<Segment> segment() const;
    void setSegment(const std::optional<Segment> &value);
    bool isStreaksFeatureFirst() const;
    void setIsStreaksFeatureFirst(bool value);
    bool isShowedLost() const;
    void setIsShowedLost(bool value);
    bool initialNotifications() const;
    void setInitialNotifications(bool value);
    bool onboarded() const;
    void setOnboarded(bool value);
    Gender gender() const;
    void setGender(Gender value);
    WorkoutAmount workoutAmount() const;
    void setWorkoutAmount(WorkoutAmount value);
    QDateTime birthday() const;
    void setBirthday(const QDateTime &value);
    qint64 weight() const;
    void setWeight(qint64 value);
    qint64 goal() const;
    void setGoal(qint64 value);
    MeasurementType measurementType() const;
    void setMeasurementType(MeasurementType value);
    qint64 heightFt() const;
    void setHeightFt(qint64 value);
    qint64 heightIn() const;
    void setHeightIn(qint64 value);
    qint64 height() const;
    void setHeight(qint64 value);
    qint64 calorieGoal() const;
    void setCalorieGoal(qint64 value);
    qint64 proteinGoal() const;
    void setProteinGoal(qint64 value);
    qint64 carbsGoal() const;
    void setCarbsGoal(qint64 value);
    qint64 fatsGoal() const;
    void setFatsGoal(qint64 value);
    bool acceptedNotifications() const;
    void setAcceptedNotifications(bool value);
    double weightLossRate() const;
    void setWeightLossRate(double value);
    QString promoCode() const;
    void setPromoCode(const QString &value);
    bool hasLoggedPromoCode() const;
    void setHasLoggedPromoCode(bool value);
    bool hasScannedFoodLabel() const;
    void setHasScannedFoodLabel(bool value);
    QDateTime lastDayLoggedCalorieGoal() const;
    void setLastDayLoggedCalorieGoal(const QDateTime &value);
    std::optional<OtherAppOption> otherAppOption() const;
    void setOtherAppOption(const std::optional<OtherAppOption> &value);
    std::optional<TargetWantToAchieved> targetWantToAchieve() const;
    void setTargetWantToAchieve(const std::optional<TargetWantToAchieved> &value);
    std::optional<SpecificDiet> specificDiet() const;
    void setSpecificDiet(const std::optional<SpecificDiet> &value);
    std::optional<ReasonNotToReachGoal> reasonNotToReachGoal() const;
    void setReasonNotToReachGoal(const std::optional<ReasonNotToReachGoal> &value);
    bool migratedToAnalytics() const;
    void setMigratedToAnalytics(bool value);
    bool migratedToAppGroup() const;
    void setMigratedToAppGroup(bool value);

    qint64 age() const;

    // QML forms of the enumerated and optional values. An unknown text is ignored.
    QVariant seedValue() const;
    void setSeedValue(const QVariant &value);
    QString segmentText() const;
    void setSegmentText(const QString &value);
    QString genderText() const;
    void setGenderText(const QString &value);
    QString workoutAmountText() const;
    void setWorkoutAmountText(const QString &value);
    QString measurementTypeText() const;
    void setMeasurementTypeText(const QString &value);
    QString otherAppOptionText() const;
    void setOtherAppOptionText(const QString &value);
    QString targetWantToAchieveText() const;
    void setTargetWantToAchieveText(const QString &value);
    QString specificDietText() const;
    void setSpecificDietText(const QString &value);
    QString reasonNotToReachGoalText() const;
    void setReasonNotToReachGoalText(const QString &value);

    // Sets one property of the analytics user profile and logs it (personal values redacted).
    static void setRemoteProperty(const QString &key, const QVariant &value);

    // Moves an onboarded installation's preferences from the standard store into the
    // app-group suite, once: copies every value (mirrors included), marks both stores and
    // then reads and writes the suite from this same instance, announcing every property.
    Q_INVOKABLE void migrateToAppGroup();

    // Copies the whole profile to the analytics user profile once, for a signed-in user.
    // Completes before it returns; the future is for callers that chain on it.
    QFuture<void> migrateToAnalytics();
    // Where migrateToAnalytics finds the signed-in account; none means not signed in.
    using AccountSource = std::function<std::optional<PreferencesAccount>()>;
    static void setAccountSource(AccountSource source);

signals:
    // Every write through this instance, in order, with the property's name.
    void preferenceChanged(const QString &property);

    void isDismissedBurnedPopupChanged();
    void isBurnedCaloriesChanged();
    void seedChanged();
    void segmentChanged();
    void isStreaksFeatureFirstChanged();
    void isShowedLostChanged();
    void initialNotificationsChanged();
    void onboardedChanged();
    void genderChanged();
    void workoutAmountChanged();
    void birthdayChanged();
    void weightChanged();
    void goalChanged();
    void measurementTypeChanged();
    void heightFtChanged();
    void heightInChanged();
    void heightChanged();
    void calorieGoalChanged();
    void proteinGoalChanged();
    void carbsGoalChanged();
    void fatsGoalChanged();
    void acceptedNotificationsChanged();
    void weightLossRateChanged();
    void promoCodeChanged();
    void hasLoggedPromoCodeChanged();
    void hasScannedFoodLabelChanged();
    void lastDayLoggedCalorieGoalChanged();
    void otherAppOptionChanged();
    void targetWantToAchieveChanged();
    void specificDietChanged();
    void reasonNotToReachGoalChanged();
    void migratedToAnalyticsChanged();
    void migratedToAppGroupChanged();

private:
    struct Storages;
    template <class T>
    T read(const UserDefault<T> &storage) const;
    template <class T>
    void store(const UserDefault<T> &storage, const T &value);
    void announce(const char *property, void (Preferences::*signal)());
    void announceAll();
    void copyInto(Preferences &target) const;

    std::shared_ptr<KeyValueSuite> m_store;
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
