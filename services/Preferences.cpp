#include "services/Preferences.h"

#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/Shared.h"
#include "services/AppConfig.h"

#include <QDebug>
#include <QJSEngine>
#include <QSet>

#include <array>
#include <utility>

namespace {

const QString kMigratedToAppGroupKey = QStringLiteral("migratedToAppGroup");
const QString kOnboardedKey = QStringLiteral("onboarded");

Preferences::AccountSource &accountSource()
{
    static Preferences::AccountSource source;
    return source;
}

// Profile properties whose values are personal: the console line names them only.
bool isPersonal(const QString &key)
{
    static const QSet<QString> personal{
        QStringLiteral("birthday"), QStringLiteral("$age"),     QStringLiteral("age"),
        QStringLiteral("weight"),   QStringLiteral("goal"),     QStringLiteral("height"),
        QStringLiteral("heightFt"), QStringLiteral("heightIn"), QStringLiteral("gender"),
        QStringLiteral("promoCode"), QStringLiteral("$email"),  QStringLiteral("$name"),
    };
    return personal.contains(key);
}

QString logText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODateWithMs);
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

QString measurementMirror(MeasurementType type)
{
    return type == MeasurementType::metric ? QStringLiteral("kg") : QStringLiteral("lbs");
}

template <class E>
QString optionalRaw(const std::optional<E> &value)
{
    return value ? rawValue(*value) : QString();
}

template <class E>
QVariant optionalRawOrAbsent(const std::optional<E> &value)
{
    return value ? QVariant(rawValue(*value)) : QVariant();
}

// Height in total inches from feet and inches, held at the 64-bit limits instead of overflowing.
qint64 totalInches(qint64 feet, qint64 inches)
{
    qint64 product = 0;
    qint64 sum = 0;
    const bool productOverflows = __builtin_mul_overflow(feet, qint64(12), &product);
    if (productOverflows || __builtin_add_overflow(product, inches, &sum)) {
        qWarning().noquote() << "Height out of range; held at the limit";
        const bool positive = productOverflows ? feet > 0 : inches > 0;
        return positive ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

// Setters take class types by reference and the rest by value.
template <class T>
using SetterArgument = std::conditional_t<std::is_class_v<T>, const T &, T>;

} // namespace

struct Preferences::Storages
{
    explicit Storages(const QDateTime &createdAt)
        : birthday(QStringLiteral("birthday"), createdAt),
          lastDayLoggedCalorieGoal(QStringLiteral("lastDayLoggedCalorieGoal"),
                                   createdAt.addDays(-1).isValid() ? createdAt.addDays(-1) : createdAt)
    {
    }

    UserDefault<bool> isDismissedBurnedPopup{QStringLiteral("isDismissedBurnedPopup"), false};
    UserDefault<bool> isBurnedCalories{QStringLiteral("isBurnedCalories"), false};
    UserDefault<std::optional<qint64>> seed{QStringLiteral("seed"), qint64(0)};
    UserDefault<std::optional<Segment>> segment{QStringLiteral("segment"), std::nullopt};
    UserDefault<bool> isStreaksFeatureFirst{QStringLiteral("isStreaksFeatureFirst"), true};
    UserDefault<bool> isShowedLost{QStringLiteral("isShowedLost"), false};
    UserDefault<bool> initialNotifications{QStringLiteral("initialNotifications"), false};
    UserDefault<bool> onboarded{kOnboardedKey, false};
    UserDefault<Gender> gender{QStringLiteral("gender"), Gender::male};
    UserDefault<WorkoutAmount> workoutAmount{QStringLiteral("workoutAmount"), WorkoutAmount::low};
    UserDefault<QDateTime> birthday;
    UserDefault<qint64> weight{QStringLiteral("weight"), 120};
    UserDefault<qint64> goal{QStringLiteral("goal2"), 120};
    UserDefault<MeasurementType> measurementType{QStringLiteral("measurementType"),
                                                 MeasurementType::imperial};
    UserDefault<qint64> heightFt{QStringLiteral("heightFt"), 5};
    UserDefault<qint64> heightIn{QStringLiteral("heightIn"), 6};
    UserDefault<qint64> height{QStringLiteral("height"), 66};
    UserDefault<qint64> calorieGoal{QStringLiteral("calorieGoal"), 2000};
    UserDefault<qint64> proteinGoal{QStringLiteral("proteinGoal"), 60};
    UserDefault<qint64> carbsGoal{QStringLiteral("carbsGoal"), 90};
    UserDefault<qint64> fatsGoal{QStringLiteral("fatsGoal"), 30};
    UserDefault<bool> acceptedNotifications{QStringLiteral("acceptedNotifications"), false};
    UserDefault<double> weightLossRate{QStringLiteral("weightLossRate"), 1.0};
    UserDefault<QString> promoCode{QStringLiteral("promoCode"), QString()};
    UserDefault<bool> hasLoggedPromoCode{QStringLiteral("hasLoggedPromoCode"), false};
    UserDefault<bool> hasScannedFoodLabel{QStringLiteral("hasScannedFoodLabel"), false};
    UserDefault<QDateTime> lastDayLoggedCalorieGoal;
    UserDefault<std::optional<OtherAppOption>> otherAppOption{QStringLiteral("otherAppOption"), std::nullopt};
    UserDefault<std::optional<TargetWantToAchieved>> targetWantToAchieve{
        QStringLiteral("targetWantToAchieve"), std::nullopt};
    UserDefault<std::optional<SpecificDiet>> specificDiet{QStringLiteral("specificDiet"), std::nullopt};
    UserDefault<std::optional<ReasonNotToReachGoal>> reasonNotToReachGoal{
        QStringLiteral("reasonNotToReachGoal"), std::nullopt};
    UserDefault<bool> migratedToAnalytics{QStringLiteral("migratedToAnalytics"), false};
    UserDefault<bool> migratedToAppGroup{kMigratedToAppGroupKey, false};
};

Preferences::Preferences(QObject *parent)
    : Preferences(chooseStore(), parent)
{
}

Preferences::Preferences(std::shared_ptr<KeyValueSuite> store, QObject *parent)
    : QObject(parent),
      m_store(store ? std::move(store) : KeyValueSuite::standard()),
      m_storages(std::make_unique<Storages>(Clock::currentDateTime()))
{
}

Preferences::~Preferences() = default;

Preferences &Preferences::shared()
{
    return Shared<Preferences>::get();
}

Preferences *PreferencesForeign::create(QQmlEngine *, QJSEngine *)
{
    Preferences *instance = &Preferences::shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

std::shared_ptr<KeyValueSuite> Preferences::chooseStore()
{
    const std::shared_ptr<KeyValueSuite> suite = KeyValueSuite::suite(AppConfig::appGroupIdentifier());
    if (suite) {
        if (const std::optional<QJsonValue> flag = suite->value(kMigratedToAppGroupKey)) {
            const bool moved = flag->isBool() && flag->toBool();
            return moved ? suite : KeyValueSuite::standard();
        }
    }
    std::shared_ptr<KeyValueSuite> standard = KeyValueSuite::standard();
    if (standard->contains(kOnboardedKey) || !suite)
        return standard;
    return suite;
}

std::shared_ptr<KeyValueSuite> Preferences::store() const
{
    return m_store;
}

template <class T>
T Preferences::read(const UserDefault<T> &storage) const
{
    return storage.read(*m_store);
}

template <class T>
void Preferences::store(const UserDefault<T> &storage, const T &value)
{
    storage.write(*m_store, value);
}

void Preferences::announce(const char *property, void (Preferences::*signal)())
{
    emit preferenceChanged(QString::fromLatin1(property));
    emit(this->*signal)();
}

// One accessor pair per preference: store, announce, then the write hook.
#define BRIVO_PREFERENCE(Type, name, Setter, hook)                                                       \
    Type Preferences::name() const { return read(m_storages->name); }                                   \
    void Preferences::Setter(SetterArgument<Type> value)                                                \
    {                                                                                                    \
        store(m_storages->name, value);                                                                  \
        announce(#name, &Preferences::name##Changed);                                                    \
        hook;                                                                                            \
    }
// The hook sends the value read back under the property's own name.
#define BRIVO_MIRRORED(Type, name, Setter)                                                               \
    BRIVO_PREFERENCE(Type, name, Setter, setRemoteProperty(QStringLiteral(#name), name()))
#define BRIVO_PLAIN(Type, name, Setter) BRIVO_PREFERENCE(Type, name, Setter, (void)0)

BRIVO_PLAIN(bool, isDismissedBurnedPopup, setIsDismissedBurnedPopup)
BRIVO_PLAIN(bool, isBurnedCalories, setIsBurnedCalories)
BRIVO_PREFERENCE(std::optional<qint64>, seed, setSeed, {
    if (const auto stored = seed())
        setRemoteProperty(QStringLiteral("seed"), *stored);
})
BRIVO_PREFERENCE(std::optional<Segment>, segment, setSegment,
                 setRemoteProperty(QStringLiteral("segment"),
                                   rawValue(segment().value_or(Segment::original))))
BRIVO_PLAIN(bool, isStreaksFeatureFirst, setIsStreaksFeatureFirst)
BRIVO_PLAIN(bool, isShowedLost, setIsShowedLost)
BRIVO_MIRRORED(bool, initialNotifications, setInitialNotifications)
BRIVO_MIRRORED(bool, onboarded, setOnboarded)
BRIVO_PREFERENCE(Gender, gender, setGender, setRemoteProperty(QStringLiteral("gender"), rawValue(gender())))
BRIVO_PREFERENCE(WorkoutAmount, workoutAmount, setWorkoutAmount,
                 setRemoteProperty(QStringLiteral("workoutAmount"), rawValue(workoutAmount())))
BRIVO_PREFERENCE(QDateTime, birthday, setBirthday, {
    setRemoteProperty(QStringLiteral("birthday"), birthday());
    setRemoteProperty(QStringLiteral("$age"), age());
})
BRIVO_MIRRORED(qint64, weight, setWeight)
BRIVO_MIRRORED(qint64, goal, setGoal)
BRIVO_PREFERENCE(MeasurementType, measurementType, setMeasurementType,
                 setRemoteProperty(QStringLiteral("measurementType"), measurementMirror(measurementType())))
BRIVO_PREFERENCE(qint64, heightFt, setHeightFt, {
    store(m_storages->height, totalInches(heightFt(), heightIn()));
    announce("height", &Preferences::heightChanged);
    setRemoteProperty(QStringLiteral("height"), height());
})
BRIVO_PREFERENCE(qint64, heightIn, setHeightIn, {
    store(m_storages->height, totalInches(heightFt(), heightIn()));
    announce("height", &Preferences::heightChanged);
    setRemoteProperty(QStringLiteral("height"), height());
})
BRIVO_MIRRORED(qint64, height, setHeight)
BRIVO_MIRRORED(qint64, calorieGoal, setCalorieGoal)
BRIVO_MIRRORED(qint64, proteinGoal, setProteinGoal)
BRIVO_MIRRORED(qint64, carbsGoal, setCarbsGoal)
BRIVO_MIRRORED(qint64, fatsGoal, setFatsGoal)
BRIVO_MIRRORED(bool, acceptedNotifications, setAcceptedNotifications)
BRIVO_MIRRORED(double, weightLossRate, setWeightLossRate)
BRIVO_MIRRORED(QString, promoCode, setPromoCode)
BRIVO_MIRRORED(bool, hasLoggedPromoCode, setHasLoggedPromoCode)
BRIVO_MIRRORED(bool, hasScannedFoodLabel, setHasScannedFoodLabel)
BRIVO_PLAIN(QDateTime, lastDayLoggedCalorieGoal, setLastDayLoggedCalorieGoal)
BRIVO_PREFERENCE(std::optional<OtherAppOption>, otherAppOption, setOtherAppOption,
                 setRemoteProperty(QStringLiteral("otherAppOption"), optionalRaw(otherAppOption())))
BRIVO_PREFERENCE(std::optional<TargetWantToAchieved>, targetWantToAchieve, setTargetWantToAchieve,
                 setRemoteProperty(QStringLiteral("targetWantToAchieve"), optionalRaw(targetWantToAchieve())))
BRIVO_PREFERENCE(std::optional<SpecificDiet>, specificDiet, setSpecificDiet,
                 setRemoteProperty(QStringLiteral("specificDiet"), optionalRaw(specificDiet())))
BRIVO_PREFERENCE(std::optional<ReasonNotToReachGoal>, reasonNotToReachGoal, setReasonNotToReachGoal,
                 setRemoteProperty(QStringLiteral("reasonNotToReachGoal"),
                                   optionalRaw(reasonNotToReachGoal())))
BRIVO_PLAIN(bool, migratedToAnalytics, setMigratedToAnalytics)
BRIVO_PLAIN(bool, migratedToAppGroup, setMigratedToAppGroup)

#undef BRIVO_PLAIN
#undef BRIVO_MIRRORED
#undef BRIVO_PREFERENCE

qint64 Preferences::age() const
{
    // Whole calendar years between the two moments in local time, toward zero.
    const QTimeZone zone = Clock::current().timeZone();
    const QDateTime from = birthday().toTimeZone(zone);
    const QDateTime to = Clock::currentDateTime().toTimeZone(zone);
    if (!from.isValid() || !to.isValid())
        return 0;
    const bool forward = from <= to;
    const QDateTime &early = forward ? from : to;
    const QDateTime &late = forward ? to : from;
    qint64 years = late.date().year() - early.date().year();
    if (years > 0 && early.addYears(int(years)) > late)
        --years;
    return forward ? years : -years;
}

QVariant Preferences::seedValue() const
{
    const std::optional<qint64> value = seed();
    return value ? QVariant(*value) : QVariant();
}

void Preferences::setSeedValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        setSeed(std::nullopt);
        return;
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok) {
        qWarning().noquote() << "Ignoring a seed that is not a whole number";
        return;
    }
    setSeed(number);
}

namespace {

// Applies a raw text from QML; an unknown text changes nothing.
template <class E, class Apply>
void applyRaw(const QString &text, const char *property, Apply apply)
{
    if (const std::optional<E> value = fromRaw<E>(text))
        apply(*value);
    else
        qWarning().noquote() << "Ignoring an unknown value for" << property;
}

template <class E, class Apply>
void applyOptionalRaw(const QString &text, const char *property, Apply apply)
{
    if (text.isEmpty())
        apply(std::optional<E>());
    else
        applyRaw<E>(text, property, [&](E value) { apply(std::optional<E>(value)); });
}

} // namespace

QString Preferences::segmentText() const { return optionalRaw(segment()); }
void Preferences::setSegmentText(const QString &value)
{
    applyOptionalRaw<Segment>(value, "segment", [this](const auto &v) { setSegment(v); });
}
QString Preferences::genderText() const { return rawValue(gender()); }
void Preferences::setGenderText(const QString &value)
{
    applyRaw<Gender>(value, "gender", [this](Gender v) { setGender(v); });
}
QString Preferences::workoutAmountText() const { return rawValue(workoutAmount()); }
void Preferences::setWorkoutAmountText(const QString &value)
{
    applyRaw<WorkoutAmount>(value, "workoutAmount", [this](WorkoutAmount v) { setWorkoutAmount(v); });
}
QString Preferences::measurementTypeText() const { return rawValue(measurementType()); }
void Preferences::setMeasurementTypeText(const QString &value)
{
    applyRaw<MeasurementType>(value, "measurementType", [this](MeasurementType v) { setMeasurementType(v); });
}
QString Preferences::otherAppOptionText() const { return optionalRaw(otherAppOption()); }
void Preferences::setOtherAppOptionText(const QString &value)
{
    applyOptionalRaw<OtherAppOption>(value, "otherAppOption",
                                     [this](const auto &v) { setOtherAppOption(v); });
}
QString Preferences::targetWantToAchieveText() const { return optionalRaw(targetWantToAchieve()); }
void Preferences::setTargetWantToAchieveText(const QString &value)
{
    applyOptionalRaw<TargetWantToAchieved>(value, "targetWantToAchieve",
                                           [this](const auto &v) { setTargetWantToAchieve(v); });
}
QString Preferences::specificDietText() const { return optionalRaw(specificDiet()); }
void Preferences::setSpecificDietText(const QString &value)
{
    applyOptionalRaw<SpecificDiet>(value, "specificDiet", [this](const auto &v) { setSpecificDiet(v); });
}
QString Preferences::reasonNotToReachGoalText() const { return optionalRaw(reasonNotToReachGoal()); }
void Preferences::setReasonNotToReachGoalText(const QString &value)
{
    applyOptionalRaw<ReasonNotToReachGoal>(value, "reasonNotToReachGoal",
                                           [this](const auto &v) { setReasonNotToReachGoal(v); });
}

void Preferences::setRemoteProperty(const QString &key, const QVariant &value)
{
    const QString shown = isPersonal(key) ? QStringLiteral("<redacted>") : logText(value);
    qInfo().noquote() << QStringLiteral("📊 Analytics profile: setting ") + key + QStringLiteral(" to ")
                             + shown;
    AnalyticsClient::shared().setProfileProperty(key, value);
}

void Preferences::announceAll()
{
    static const std::array<std::pair<const char *, void (Preferences::*)()>, 33> all{{
        {"isDismissedBurnedPopup", &Preferences::isDismissedBurnedPopupChanged},
        {"isBurnedCalories", &Preferences::isBurnedCaloriesChanged},
        {"seed", &Preferences::seedChanged},
        {"segment", &Preferences::segmentChanged},
        {"isStreaksFeatureFirst", &Preferences::isStreaksFeatureFirstChanged},
        {"isShowedLost", &Preferences::isShowedLostChanged},
        {"initialNotifications", &Preferences::initialNotificationsChanged},
        {"onboarded", &Preferences::onboardedChanged},
        {"gender", &Preferences::genderChanged},
        {"workoutAmount", &Preferences::workoutAmountChanged},
        {"birthday", &Preferences::birthdayChanged},
        {"weight", &Preferences::weightChanged},
        {"goal", &Preferences::goalChanged},
        {"measurementType", &Preferences::measurementTypeChanged},
        {"heightFt", &Preferences::heightFtChanged},
        {"heightIn", &Preferences::heightInChanged},
        {"height", &Preferences::heightChanged},
        {"calorieGoal", &Preferences::calorieGoalChanged},
        {"proteinGoal", &Preferences::proteinGoalChanged},
        {"carbsGoal", &Preferences::carbsGoalChanged},
        {"fatsGoal", &Preferences::fatsGoalChanged},
        {"acceptedNotifications", &Preferences::acceptedNotificationsChanged},
        {"weightLossRate", &Preferences::weightLossRateChanged},
        {"promoCode", &Preferences::promoCodeChanged},
        {"hasLoggedPromoCode", &Preferences::hasLoggedPromoCodeChanged},
        {"hasScannedFoodLabel", &Preferences::hasScannedFoodLabelChanged},
        {"lastDayLoggedCalorieGoal", &Preferences::lastDayLoggedCalorieGoalChanged},
        {"otherAppOption", &Preferences::otherAppOptionChanged},
        {"targetWantToAchieve", &Preferences::targetWantToAchieveChanged},
        {"specificDiet", &Preferences::specificDietChanged},
        {"reasonNotToReachGoal", &Preferences::reasonNotToReachGoalChanged},
        {"migratedToAnalytics", &Preferences::migratedToAnalyticsChanged},
        {"migratedToAppGroup", &Preferences::migratedToAppGroupChanged},
    }};
    for (const auto &[name, signal] : all)
        announce(name, signal);
}

void Preferences::copyInto(Preferences &target) const
{
    // The order matters: height comes after heightFt and heightIn, whose hooks recompute it.
    target.setInitialNotifications(initialNotifications());
    target.setOnboarded(onboarded());
    target.setGender(gender());
    target.setWorkoutAmount(workoutAmount());
    target.setBirthday(birthday());
    target.setWeight(weight());
    target.setGoal(goal());
    target.setMeasurementType(measurementType());
    target.setHeightFt(heightFt());
    target.setHeightIn(heightIn());
    target.setHeight(height());
    target.setCalorieGoal(calorieGoal());
    target.setProteinGoal(proteinGoal());
    target.setCarbsGoal(carbsGoal());
    target.setFatsGoal(fatsGoal());
    target.setAcceptedNotifications(acceptedNotifications());
    target.setWeightLossRate(weightLossRate());
    target.setPromoCode(promoCode());
    target.setHasLoggedPromoCode(hasLoggedPromoCode());
    target.setHasScannedFoodLabel(hasScannedFoodLabel());
    target.setLastDayLoggedCalorieGoal(lastDayLoggedCalorieGoal());
    target.setMigratedToAnalytics(migratedToAnalytics());
    target.setIsDismissedBurnedPopup(isDismissedBurnedPopup());
    target.setIsBurnedCalories(isBurnedCalories());
    target.setSeed(seed());
    target.setSegment(segment());
    target.setIsStreaksFeatureFirst(isStreaksFeatureFirst());
    target.setIsShowedLost(isShowedLost());
    target.setOtherAppOption(otherAppOption());
    target.setTargetWantToAchieve(targetWantToAchieve());
    target.setSpecificDiet(specificDiet());
    target.setReasonNotToReachGoal(reasonNotToReachGoal());
}

void Preferences::migrateToAppGroup()
{
    qInfo().noquote() << "migrating to app group";
    qInfo().noquote() << QStringLiteral("migration state: ")
                             + (migratedToAppGroup() ? QStringLiteral("true") : QStringLiteral("false"));
    if (!onboarded() || migratedToAppGroup())
        return;
    const std::shared_ptr<KeyValueSuite> suite = KeyValueSuite::suite(AppConfig::appGroupIdentifier());
    if (!suite)
        return;
    {
        Preferences target(suite);
        copyInto(target);
        target.setMigratedToAppGroup(true);
    }
    suite->synchronize();
    setMigratedToAppGroup(true);
    // From here on this instance is the suite's: every holder keeps writing where the
    // values now live, and every binding re-reads.
    m_store = suite;
    announceAll();
}

void Preferences::setAccountSource(AccountSource source)
{
    accountSource() = std::move(source);
}

QFuture<void> Preferences::migrateToAnalytics()
{
    const AccountSource &source = accountSource();
    const std::optional<PreferencesAccount> account = source ? source() : std::nullopt;
    if (!account) {
        qInfo().noquote() << "📊 Analytics: user is not signed in, skipping the profile copy";
        return QtFuture::makeReadyFuture();
    }
    if (migratedToAnalytics()) {
        qInfo().noquote() << "📊 Analytics: the profile was copied already";
        return QtFuture::makeReadyFuture();
    }
    AnalyticsClient &client = AnalyticsClient::shared();
    client.identify(account->userId);
    const auto textOrAbsent = [](const std::optional<QString> &text) {
        return text ? QVariant(*text) : QVariant();
    };
    client.setProfileProperties({
        {QStringLiteral("$name"), textOrAbsent(account->displayName)},
        {QStringLiteral("$email"), textOrAbsent(account->email)},
        {QStringLiteral("initialNotifications"), initialNotifications()},
        {QStringLiteral("onboarded"), onboarded()},
        {QStringLiteral("gender"), rawValue(gender())},
        {QStringLiteral("workoutAmount"), rawValue(workoutAmount())},
        {QStringLiteral("age"), age()},
        {QStringLiteral("birthday"), birthday()},
        {QStringLiteral("weight"), weight()},
        {QStringLiteral("goal"), goal()},
        {QStringLiteral("measurementType"), measurementMirror(measurementType())},
        {QStringLiteral("height"), height()},
        {QStringLiteral("calorieGoal"), calorieGoal()},
        {QStringLiteral("proteinGoal"), proteinGoal()},
        {QStringLiteral("carbsGoal"), carbsGoal()},
        {QStringLiteral("fatsGoal"), fatsGoal()},
        {QStringLiteral("acceptedNotifications"), acceptedNotifications()},
        {QStringLiteral("weightLossRate"), weightLossRate()},
        {QStringLiteral("promoCode"), promoCode()},
        {QStringLiteral("existing"), onboarded()},
        {QStringLiteral("otherAppOption"), optionalRawOrAbsent(otherAppOption())},
        {QStringLiteral("targetWantToAchieve"), optionalRawOrAbsent(targetWantToAchieve())},
        {QStringLiteral("specificDiet"), optionalRawOrAbsent(specificDiet())},
        {QStringLiteral("reasonNotToReachGoal"), optionalRawOrAbsent(reasonNotToReachGoal())},
    });
    setMigratedToAnalytics(true);
    return QtFuture::makeReadyFuture();
}
