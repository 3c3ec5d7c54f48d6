/*
 * Expands the preference table into the storages, accessors, QML forms and bulk operations of
 * Preferences. A setter stores the value, signals the change, then lets the row's mirror send the
 * value read back to the analytics profile. Accessors go to m_store on each call, so replacing
 * that pointer moves them all to another suite at once. The suite is chosen at construction, and
 * migrateToAppGroup later copies the values through a second instance and switches over. Saves
 * that must succeed or fail as a group go through saveTogether.
 */
#include "services/Preferences.h"

#include "model/Age.h"
#include "model/DayFigures.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/Shared.h"
#include "services/AppConfig.h"
#include "services/ServicesLog.h"

#include <QJSEngine>

#include <limits>
#include <utility>

namespace {

// The stored name of every preference, from the table.
namespace StoredKey {
// The constants are named after the property and hold the stored key, and the two can differ:
// StoredKey::goal is "goal2".
#define BRIVO_STORED_KEY(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                 \
    constexpr char name[] = key;
BRIVO_PREFERENCES(BRIVO_STORED_KEY)
#undef BRIVO_STORED_KEY
} // namespace StoredKey

// One calendar day before the moment, or the moment itself when no earlier date exists.
QDateTime dayBefore(const QDateTime &moment)
{
    // Counts a calendar day, not 24 hours. The table's fallback for lastDayLoggedCalorieGoal calls
    // this function, so it must be declared before the storages are expanded.
    const QDateTime earlier = moment.addDays(-1);
    return earlier.isValid() ? earlier : moment;
}

// Height in total inches from feet and inches, held at the 64-bit limits instead of overflowing.
qint64 totalInches(qint64 feet, qint64 inches)
{
    // For example, 5 feet 6 inches gives 5 * 12 = 60, then 60 + 6 = 66, the same as the table's
    // fallback for height.
    qint64 product = 0;
    qint64 sum = 0;
    const bool productOverflows = __builtin_mul_overflow(feet, qint64(12), &product);
    if (productOverflows || __builtin_add_overflow(product, inches, &sum)) {
        qCWarning(lcServices).noquote() << "Height out of range; held at the limit";
        // The side of the limit follows the operand that caused the overflow. A sum can only
        // overflow when both terms have the same sign, so there the sign of the inches is enough.
        const bool positive = productOverflows ? feet > 0 : inches > 0;
        return positive ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

// Tells optional preferences from plain ones at compile time, so that one template can serve both.
template<class T> struct IsOptional : std::false_type
{
};
template<class T> struct IsOptional<std::optional<T>> : std::true_type
{
};

// RawTextOr is itself a template with a different type for each enumeration, so a plain
// std::is_same_v test cannot recognise it.
template<class T> struct IsRawTextOr : std::false_type
{
};
template<class E> struct IsRawTextOr<PreferenceMirror::RawTextOr<E>> : std::true_type
{
};

// Shares its name with PreferenceMirror::unitName. Where that namespace is opened both are
// visible, and the argument type decides: a MeasurementType comes here, a C string goes to the
// mirror's maker.
QString unitName(MeasurementType type)
{
    return type == MeasurementType::metric ? QStringLiteral("kg") : QStringLiteral("lbs");
}

// The raw text of an enumeration, or of an optional one ("" for none).
template<class E> QString rawText(const E &value)
{
    // The branch not taken is never instantiated, so a plain enumeration need not support
    // dereferencing.
    if constexpr (IsOptional<E>::value)
        return value ? rawValue(*value) : QString();
    else
        return rawValue(value);
}

// A value as the one-time profile copy sends it: as the write's mirror does, except that
// an absent answer is no value rather than empty text.
template<class Mirror, class T> QVariant profileValue(const Mirror &, const T &value)
{
    using namespace PreferenceMirror;
    // A withAge mirror gives only its date here. The age it sends on a write is not part of this
    // value; migrateToAnalytics puts an age into the map itself.
    if constexpr (std::is_same_v<Mirror, Value> || std::is_same_v<Mirror, WithAge>) {
        return QVariant::fromValue(value);
    } else if constexpr (std::is_same_v<Mirror, RawText>) {
        // None becomes an invalid QVariant, whereas the write hook sends empty text for it.
        if constexpr (IsOptional<T>::value)
            return value ? QVariant(rawValue(*value)) : QVariant();
        else
            return rawValue(value);
    } else if constexpr (std::is_same_v<Mirror, UnitName>) {
        return unitName(value);
    } else {
        // The condition depends on Mirror, so it fails only when such a mirror is really used:
        // marking a totalHeight, whenPresent or rawTextOr row as inProfile stops the build here.
        static_assert(!sizeof(Mirror), "this mirror has no form in the profile copy");
    }
}

// The flag is a template parameter so that an excluded row compiles to nothing. A row with the
// none mirror relies on this, since None has no name to read and no form in profileValue.
template<bool included, class Mirror, class T>
void addToProfile(QVariantMap &profile, const Mirror &mirror, const T &value)
{
    if constexpr (included)
        profile.insert(QString::fromLatin1(mirror.name), profileValue(mirror, value));
}

// How QML reads and writes an enumeration (or an optional one) as its raw text. An
// unknown text changes nothing; empty text is none for an optional value.
template<class T> struct TextForm
{
    static QString text(const T &value) { return rawText(value); }

    // Calls the given function, which is the preference's setter, at most once. A refused text
    // therefore causes no write, no signal and no mirror call. The warning names the property and
    // leaves out the text.
    template<class Apply> static void apply(const QString &text, const char *property, Apply apply)
    {
        if constexpr (IsOptional<T>::value) {
            using E = typename T::value_type;
            // Tested before the lookup because no table has an empty text: fromRaw would refuse it
            // as unknown and QML could not clear an answer.
            if (text.isEmpty())
                apply(T());
            else if (const std::optional<E> value = fromRaw<E>(text))
                apply(T(*value));
            else
                qCWarning(lcServices).noquote() << "Ignoring an unknown value for" << property;
        } else {
            if (const std::optional<T> value = fromRaw<T>(text))
                apply(*value);
            else
                qCWarning(lcServices).noquote() << "Ignoring an unknown value for" << property;
        }
    }
};

// How QML reads and writes an optional whole number: the number, or undefined for none.
struct VariantForm
{
    static QVariant value(const std::optional<qint64> &value)
    {
        return value ? QVariant(*value) : QVariant();
    }

    // Used by seed, the one Variant row of the table.
    template<class Apply> static void apply(const QVariant &value, const char *property, Apply apply)
    {
        // An undefined from QML arrives as an invalid variant and a JavaScript null as a null one;
        // both clear the preference.
        if (!value.isValid() || value.isNull()) {
            apply(std::optional<qint64>());
            return;
        }
        bool ok = false;
        // The flag is needed because a failed conversion returns 0, which is also a valid number.
        // Text such as "12" converts, while "abc" leaves the stored number as it was.
        const qint64 number = value.toLongLong(&ok);
        if (!ok) {
            qCWarning(lcServices).noquote() << "Ignoring a" << property << "that is not a whole number";
            return;
        }
        apply(std::optional<qint64>(number));
    }
};

} // namespace

// One storage per preference, keyed and defaulted as the table says.
struct Preferences::Storages
{
// Begins with a comma because each row continues the initialiser list that createdAt opens.
#define BRIVO_STORAGE_INIT(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)               \
    , name(QLatin1String(StoredKey::name), fallback)
    // Members are initialised in declaration order, so createdAt must stay declared ahead of the
    // rows: the fallbacks of birthday and lastDayLoggedCalorieGoal read it.
    explicit Storages(const QDateTime &created)
        : createdAt(created) BRIVO_PREFERENCES(BRIVO_STORAGE_INIT)
    {
    }
#undef BRIVO_STORAGE_INIT

    // The date defaults count from here.
    QDateTime createdAt;
#define BRIVO_STORAGE(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                    \
    UserDefault<Type> name;
    BRIVO_PREFERENCES(BRIVO_STORAGE)
#undef BRIVO_STORAGE
};

// With no collaborators the system clock is used, nothing is sent to analytics and no account is
// known.
Preferences::Preferences(QObject *parent)
    : Preferences(chooseStore(), {}, parent)
{
}

Preferences::Preferences(Collaborators collaborators, QObject *parent)
    : Preferences(chooseStore(), std::move(collaborators), parent)
{
}

// A null store means the standard suite. clock() reads m_with, so the class must declare m_with
// before m_storages; the order written here does not decide it.
Preferences::Preferences(std::shared_ptr<KeyValueSuite> store, Collaborators collaborators, QObject *parent)
    : QObject(parent)
    , m_store(store ? std::move(store) : KeyValueSuite::standard())
    , m_with(std::move(collaborators))
    , m_storages(std::make_unique<Storages>(clock().now()))
{
}

// Defaulted here and not in the class because deleting m_storages needs the complete Storages
// type.
Preferences::~Preferences() = default;

Preferences &Preferences::shared()
{
    return Shared<Preferences>::get();
}

// Gives each QML engine the same object that C++ code uses. Without the explicit C++ ownership an
// engine could delete the shared instance when it shuts down.
Preferences *PreferencesForeign::create(QQmlEngine *, QJSEngine *)
{
    Preferences *instance = &Preferences::shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

// The moved flag in the app-group suite decides when it is there: true picks the suite, anything
// else the standard store. Without a flag, an onboarded entry in the standard store means an
// installation whose values have not moved yet, so it stays there. With neither, the installation
// is new and starts in the suite. If the suite cannot be had, the standard store is used.
std::shared_ptr<KeyValueSuite> Preferences::chooseStore()
{
    const std::shared_ptr<KeyValueSuite> suite = KeyValueSuite::suite(AppConfig::appGroupIdentifier());
    if (suite) {
        if (const std::optional<QJsonValue> flag
            = suite->value(QLatin1String(StoredKey::migratedToAppGroup))) {
            // Only a JSON true counts as moved; a number or text under the key does not.
            const bool moved = flag->isBool() && flag->toBool();
            return moved ? suite : KeyValueSuite::standard();
        }
    }
    std::shared_ptr<KeyValueSuite> standard = KeyValueSuite::standard();
    // Asks whether the key exists, not what it holds: a stored false also keeps the standard
    // store.
    if (standard->contains(QLatin1String(StoredKey::onboarded)) || !suite)
        return standard;
    return suite;
}

std::shared_ptr<KeyValueSuite> Preferences::store() const
{
    return m_store;
}

const Clock &Preferences::clock() const
{
    return m_with.clock ? *m_with.clock : Clock::system();
}

// The source is asked when migrateToAnalytics runs, so it can be set or replaced after
// construction.
void Preferences::setAccountSource(AccountSource source)
{
    m_with.accountSource = std::move(source);
}

template<class T> T Preferences::read(const UserDefault<T> &storage) const
{
    return storage.read(*m_store);
}

// Writes without signals or mirror. The total-height hook depends on that to replace the height
// without running the height's own setter.
template<class T> void Preferences::store(const UserDefault<T> &storage, const T &value)
{
    storage.write(*m_store, value);
}

// Call this after the store has changed, since slots and bindings read the value back. The general
// signal goes out before the preference's own one.
void Preferences::announce(const char *property, void (Preferences::*signal)())
{
    emit preferenceChanged(QString::fromLatin1(property));
    emit(this->*signal)();
}

// The write hook: what the table's mirror column asks for, from the value read back.
template<class Mirror, class T> void Preferences::afterWrite(const Mirror &mirror, const T &value)
{
    using namespace PreferenceMirror;
    if constexpr (std::is_same_v<Mirror, None>) {
        return;
    } else if constexpr (std::is_same_v<Mirror, Value>) {
        setRemoteProperty(QString::fromLatin1(mirror.name), QVariant::fromValue(value));
    } else if constexpr (std::is_same_v<Mirror, RawText>) {
        setRemoteProperty(QString::fromLatin1(mirror.name), rawText(value));
    } else if constexpr (IsRawTextOr<Mirror>::value) {
        // A segment that holds none is sent as "original", the fallback named in its row.
        setRemoteProperty(QString::fromLatin1(mirror.name), rawValue(value.value_or(mirror.fallback)));
    } else if constexpr (std::is_same_v<Mirror, UnitName>) {
        setRemoteProperty(QString::fromLatin1(mirror.name), unitName(value));
    } else if constexpr (std::is_same_v<Mirror, WhenPresent>) {
        // Sends nothing for none, so clearing the seed does not touch what the profile holds.
        if (value)
            setRemoteProperty(QString::fromLatin1(mirror.name), *value);
    } else if constexpr (std::is_same_v<Mirror, WithAge>) {
        setRemoteProperty(QString::fromLatin1(mirror.name), value);
        // age() reads the birthday from the store, which the setter has already written, so the
        // age matches the date just sent.
        setRemoteProperty(QString::fromLatin1(mirror.ageName), age());
    } else if constexpr (std::is_same_v<Mirror, TotalHeight>) {
        // A metric profile keeps its height in centimetres: feet and inches are not its
        // height, so writing them must not replace it.
        if (measurementType() != MeasurementType::metric) {
            // Uses store and not setHeight, whose mirror would send the height a second time. With
            // 6 inches stored, setting heightFt to 6 stores 6 * 12 + 6 = 78.
            store(m_storages->height, totalInches(heightFt(), heightIn()));
            announce("height", &Preferences::heightChanged);
        }
        // Read back, so this is the new total for an imperial profile and the untouched
        // centimetres for a metric one.
        setRemoteProperty(QString::fromLatin1(mirror.name), height());
    } else {
        static_assert(!sizeof(Mirror), "unknown mirror");
    }
}

// One accessor pair per preference: store, announce, then the write hook.
#define BRIVO_ACCESSORS(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                  \
    Type Preferences::name() const                                                                           \
    {                                                                                                        \
        return read(m_storages->name);                                                                       \
    }                                                                                                        \
    void Preferences::set##Name(PreferenceArgument<Type> value)                                              \
    {                                                                                                        \
        store(m_storages->name, value);                                                                      \
        announce(#name, &Preferences::name##Changed);                                                        \
        afterWrite(PreferenceMirror::mirror, name());                                                        \
    }
// The setters do not compare with the value held: writing the same value again still signals and
// mirrors. The mirror reads the preference after the signals, so a change made by a directly
// connected slot is what it sends.
BRIVO_PREFERENCES(BRIVO_ACCESSORS)
#undef BRIVO_ACCESSORS

// The QML forms of the values that are not plain.
#define BRIVO_FORM_Plain(Type, name, Name)
#define BRIVO_FORM_Hidden(Type, name, Name)
#define BRIVO_FORM_Text(Type, name, Name)                                                                    \
    QString Preferences::name##Text() const                                                                  \
    {                                                                                                        \
        return TextForm<Type>::text(name());                                                                 \
    }                                                                                                        \
    void Preferences::set##Name##Text(const QString &value)                                                  \
    {                                                                                                        \
        TextForm<Type>::apply(value, #name, [this](const Type &v) { set##Name(v); });                        \
    }
#define BRIVO_FORM_Variant(Type, name, Name)                                                                 \
    QVariant Preferences::name##Value() const                                                                \
    {                                                                                                        \
        return VariantForm::value(name());                                                                   \
    }                                                                                                        \
    void Preferences::set##Name##Value(const QVariant &value)                                                \
    {                                                                                                        \
        VariantForm::apply(value, #name, [this](const Type &v) { set##Name(v); });                           \
    }
#define BRIVO_FORM(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                       \
    BRIVO_FORM_##form(Type, name, Name)
BRIVO_PREFERENCES(BRIVO_FORM)
#undef BRIVO_FORM
#undef BRIVO_FORM_Variant
#undef BRIVO_FORM_Text
#undef BRIVO_FORM_Plain
#undef BRIVO_FORM_Hidden

DayGoals Preferences::dayGoals() const
{
    return { .calories = calorieGoal(), .protein = proteinGoal(), .carbs = carbsGoal(), .fats = fatsGoal() };
}

// Worked out on each call from the birthday and the clock and never stored, so it moves on without
// a write.
qint64 Preferences::age() const
{
    return Age::inWholeYears(birthday(), clock().now(), clock().timeZone());
}

void Preferences::setRemoteProperty(const QString &key, const QVariant &value)
{
    // The key only: goals, body figures and answers are the user's own.
    qCInfo(lcServices).noquote() << QStringLiteral("📊 Analytics profile: setting ") + key;
    // The client is optional; without one the call only logs.
    if (m_with.analytics)
        m_with.analytics->setProfileProperty(key, value);
}

// Takes property names, not stored keys: "goal" removes the entry kept under "goal2". Names that
// match no row are passed over. Later reads give the fallback, and since no mirror runs, the
// analytics profile is not told.
bool Preferences::removeValues(const QStringList &properties)
{
// The fourth parameter is called storedKey here because the body calls key(): a parameter named
// key would be substituted into that call.
#define BRIVO_REMOVE(Type, name, Name, storedKey, fallback, mirror, inProfile, copyPass, form)               \
    if (properties.contains(QLatin1String(#name))) {                                                         \
        m_store->remove(m_storages->name.key());                                                             \
        announce(#name, &Preferences::name##Changed);                                                        \
    }
    BRIVO_PREFERENCES(BRIVO_REMOVE)
#undef BRIVO_REMOVE
    // A write that failed on the way leaves the store marked unwritten; this tries once more.
    return m_store->synchronize();
}

std::optional<QString> Preferences::unsavedReason() const
{
    return m_store->unsavedReason();
}

// Signals only, with no write and no mirror. It serves the cases where stored values change
// underneath the bindings: dropped writes in saveTogether and the change of suite in
// migrateToAppGroup.
void Preferences::announceAll()
{
#define BRIVO_ANNOUNCE(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                   \
    announce(#name, &Preferences::name##Changed);
    BRIVO_PREFERENCES(BRIVO_ANNOUNCE)
#undef BRIVO_ANNOUNCE
}

std::optional<QString> Preferences::saveTogether(const std::function<void()> &writes)
{
    // One replacement of the file for all of them: a file that cannot take the group keeps
    // what it held, never the first values of it alone.
    const std::shared_ptr<KeyValueSuite> store = m_store;
    // Works on its own shared pointer, so the suite that took the writes is the one asked
    // afterwards, even if the function replaces m_store.
    store->writeTogether(writes);
    const std::optional<QString> reason = store->unsavedReason();
    if (!reason)
        return std::nullopt;
    store->discardUnsaved();
    // The setters have already signalled values that were then dropped, so bindings must read
    // again to show what the store kept.
    announceAll();
    return reason;
}

QString Preferences::saveValue(const QString &property, const QVariant &value)
{
    // Held in a local because the pointers from constData() are used until the save is done.
    const QByteArray name = property.toUtf8();
    // setProperty on an undeclared name would create a dynamic property on the object and store
    // nothing, so the name is checked first.
    if (metaObject()->indexOfProperty(name.constData()) < 0) {
        qCWarning(lcServices).noquote() << "No preference named" << property << "to save";
        return {};
    }
    return saveTogether([&] { setProperty(name.constData(), value); }).value_or(QString());
}

void Preferences::copyInto(Preferences &target) const
{
    // Every value is read before the first write: on a fresh installation both instances
    // are handles of one suite, and the hooks of heightFt and heightIn would otherwise
    // replace the height before it is read. Each pass in table order; height comes after
    // heightFt and heightIn, whose hooks recompute it.
#define BRIVO_SNAPSHOT(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                   \
    const Type name##Value = name();
    BRIVO_PREFERENCES(BRIVO_SNAPSHOT)
#undef BRIVO_SNAPSHOT
    for (const PreferenceCopy pass : { PreferenceCopy::first, PreferenceCopy::second }) {
#define BRIVO_COPY(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                       \
    if (PreferenceCopy::copyPass == pass)                                                                    \
        target.set##Name(name##Value);
        // Goes through the target's setters, so its signals and mirrors run as well.
        // measurementType precedes heightFt in the table, so the target already knows its unit
        // system when the height hooks ask for it. The pass outranks the row order: seed is an
        // early row but is written after all the first-pass rows. migratedToAppGroup is in neither
        // pass and is set by the caller.
        BRIVO_PREFERENCES(BRIVO_COPY)
#undef BRIVO_COPY
    }
}

void Preferences::migrateToAppGroup()
{
    qCInfo(lcServices).noquote() << "migrating to app group";
    qCInfo(lcServices).noquote() << QStringLiteral("migration state: ")
            + (migratedToAppGroup() ? QStringLiteral("true") : QStringLiteral("false"));
    // Before onboarding there is nothing to move yet, and a finished move is not repeated. Both
    // are read from the store in use now.
    if (!onboarded() || migratedToAppGroup())
        return;
    const std::shared_ptr<KeyValueSuite> suite = KeyValueSuite::suite(AppConfig::appGroupIdentifier());
    if (!suite)
        return;
    {
        // A temporary instance over the suite with the same collaborators, so its mirrors reach
        // the same analytics client.
        Preferences target(suite, m_with);
        copyInto(target);
        // Set after the copy, because chooseStore takes a true flag in the suite as the sign that
        // the values are there. Set earlier, it could vouch for a partly copied suite.
        target.setMigratedToAppGroup(true);
    }
    suite->synchronize();
    // Marks the store the values came from, so it has to run before m_store is replaced.
    setMigratedToAppGroup(true);
    // From here on this instance is the suite's: every holder keeps writing where the
    // values now live, and every binding re-reads.
    m_store = suite;
    announceAll();
}

// Does its work before returning: the future is already finished on every path.
QFuture<void> Preferences::migrateToAnalytics()
{
    const std::optional<PreferencesAccount> account
        = m_with.accountSource ? m_with.accountSource() : std::nullopt;
    // Leaves the migrated flag alone, so a later call made after signing in still does the copy.
    if (!account) {
        qCInfo(lcServices).noquote() << "📊 Analytics: user is not signed in, skipping the profile copy";
        return QtFuture::makeReadyFuture();
    }
    if (migratedToAnalytics()) {
        qCInfo(lcServices).noquote() << "📊 Analytics: the profile was copied already";
        return QtFuture::makeReadyFuture();
    }
    const auto textOrAbsent
        = [](const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); };
    // Starts with the entries that belong to no row; the table's rows are added under their mirror
    // names. Of the three height rows only height is included.
    QVariantMap profile {
        { QStringLiteral("$name"), textOrAbsent(account->displayName) },
        { QStringLiteral("$email"), textOrAbsent(account->email) },
        { QStringLiteral("age"), age() },
        { QStringLiteral("existing"), onboarded() },
    };
#define BRIVO_PROFILE(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)                    \
    addToProfile<inProfile>(profile, PreferenceMirror::mirror, name());
    BRIVO_PREFERENCES(BRIVO_PROFILE)
#undef BRIVO_PROFILE
    if (m_with.analytics) {
        // The user is identified before the properties are set, so that they go to this account's
        // profile.
        m_with.analytics->identify(account->userId);
        m_with.analytics->setProfileProperties(profile);
    }
    setMigratedToAnalytics(true);
    return QtFuture::makeReadyFuture();
}
