/*
 * Builds route values for QML, each wrapped in a QVariant that holds the concrete link type, which
 * is what routeFromVariant looks for. JavaScript functions become std::function callbacks that
 * convert their arguments when called, and a named property of an owner object becomes a getter
 * and setter pair. Both reach the engine or owner through a QPointer, so a route may outlive
 * either: calls and writes then do nothing, and reads give a default. An argument that isn't of
 * the expected value type is replaced by a default or left unset.
 */
#include "app/Routes.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlProperty>

namespace {
// Takes the value only when its type is exactly T, with no conversion; undefined from QML
// therefore gives the fallback.
template<class T> T valueOr(const QVariant &value, T fallback = {})
{
    return value.metaType() == QMetaType::fromType<T>() ? value.value<T>() : fallback;
}

// Calls a JavaScript callback with arguments converted by its engine; nothing when the
// callback is not a function or its engine is gone.
std::function<void(const QVariantList &)> jsCallback(const QJSValue &function, const QObject *context)
{
    // An empty std::function tests false, so the callers below leave the link's own callback unset
    // and its submit does nothing.
    if (!function.isCallable())
        return {};
    // The engine is looked up through context, the Routes object, so that object has to belong to
    // the engine; otherwise the pointer is null and the callback returns early.
    QPointer<QJSEngine> engine(qjsEngine(context));
    return [function, engine](const QVariantList &arguments) {
        if (!engine)
            return;
        QJSValueList values;
        for (const QVariant &argument : arguments)
            values.append(engine->toScriptValue(argument));
        QJSValue callable = function;
        callable.call(values);
    };
}

template<class V> std::function<V()> propertyGetter(QObject *owner, const QString &property)
{
    // The link keeps only a weak hold on the owner; the route doesn't extend its life.
    QPointer<QObject> target(owner);
    const QByteArray name = property.toUtf8();
    // The property is read afresh on each call, so the page sees the owner's current value. With
    // the owner gone, V() gives 0 for a number and an empty text for a QString.
    return [target, name] { return target ? target->property(name).value<V>() : V(); };
}

template<class V> std::function<void(V)> propertySetter(QObject *owner, const QString &property)
{
    QPointer<QObject> target(owner);
    const QByteArray name = property.toUtf8();
    // The property should be declared on the owner: for an unknown name setProperty adds a dynamic
    // property instead of failing.
    return [target, name](V value) {
        if (target)
            target->setProperty(name, QVariant::fromValue(value));
    };
}
} // namespace

QVariant Routes::logWithTextPageLink(const QVariant &initialText, const QJSValue &onSubmit) const
{
    LogWithTextPageLink link;
    // Undefined or null leaves initialText unset, which stays distinct from an empty text that was
    // passed in.
    if (initialText.metaType() == QMetaType::fromType<QString>())
        link.initialText = initialText.toString();
    if (auto call = jsCallback(onSubmit, this))
        link.onSubmit = [call](QString text) { call({ text }); };
    return QVariant::fromValue(link);
}

QVariant Routes::setLogPageLink(const QVariant &food, bool vibrateOnAppear, qint64 numPagesToPop) const
{
    // initialData isn't set here, so the page reads it as undefined.
    return QVariant::fromValue(SetLogPageLink {
        .food = valueOr<Food>(food), .vibrateOnAppear = vibrateOnAppear, .numPagesToPop = numPagesToPop });
}

QVariant Routes::heightWeightDetailsPageLink(bool showHeight, const QJSValue &onSubmit) const
{
    HeightWeightDetailsPageLink link { .showHeight = showHeight };
    if (auto call = jsCallback(onSubmit, this)) {
        // The maps use the same keys that HeightWeightDetailsPageLink::submit reads, so the script
        // gets the form the page sent. Height and weight pick their units separately, so "cm" may
        // come with "lb".
        link.onSubmit = [call](UnitHeight h, UnitWeight w) {
            const QVariantMap height = h.isMetric()
                ? QVariantMap { { QStringLiteral("cm"), h.cm() } }
                : QVariantMap { { QStringLiteral("ft"), h.ft() }, { QStringLiteral("in"), h.in() } };
            const QVariantMap weight = w.isMetric() ? QVariantMap { { QStringLiteral("kg"), w.kg() } }
                                                    : QVariantMap { { QStringLiteral("lb"), w.lb() } };
            call({ height, weight });
        };
    }
    return QVariant::fromValue(link);
}

QVariant Routes::healthRatingPageLink(const QVariant &healthRating) const
{
    return QVariant::fromValue(HealthRatingPageLink { valueOr<HealthRating>(healthRating) });
}

QVariant Routes::birthdayDetailsPageLink(const QJSValue &onSubmit) const
{
    BirthdayDetailsPageLink link;
    if (auto call = jsCallback(onSubmit, this))
        link.onSubmit = [call](QDateTime date) { call({ date }); };
    return QVariant::fromValue(link);
}

QVariant Routes::logWeightPageLink(qint64 existing, const QJSValue &onSubmit) const
{
    LogWeightPageLink link { .existing = existing };
    if (auto call = jsCallback(onSubmit, this))
        link.onSubmit = [call](qint64 weight) { call({ weight }); };
    return QVariant::fromValue(link);
}

QVariant Routes::logExerciseWithTextViewLink(const QVariant &exercise, bool vibrateOnAppear) const
{
    LogExerciseWithTextViewLink link { .vibrateOnAppear = vibrateOnAppear };
    // valueOr isn't used here because its default Exercise would look like an analysed workout; an
    // unset one means a new workout.
    if (exercise.metaType() == QMetaType::fromType<Exercise>())
        link.exercise = exercise.value<Exercise>();
    return QVariant::fromValue(link);
}

QVariant Routes::updateGoalPageLink(const QJSValue &onSubmit) const
{
    UpdateGoalPageLink link;
    if (auto call = jsCallback(onSubmit, this))
        link.onSubmit = [call](qint64 goal) { call({ goal }); };
    return QVariant::fromValue(link);
}

QVariant Routes::fixMacroPageLink(QObject *owner, const QString &property, const QColor &color,
    const QString &macroLabel, const QString &imageName, qint64 outOf) const
{
    // Getter and setter name the same property of the same owner, so what the page writes through
    // macroVal is what it reads back next, with no copy kept in the link.
    return QVariant::fromValue(FixMacroPageLink { .macroVal
        = IntBinding { propertyGetter<qint64>(owner, property), propertySetter<qint64>(owner, property) },
        .color = color,
        .macroLabel = macroLabel,
        .imageName = imageName,
        .outOf = outOf });
}

QVariant Routes::fixFoodPageLink(const QVariant &food) const
{
    return QVariant::fromValue(FixFoodPageLink { valueOr<Food>(food) });
}

QVariant Routes::genderDetailsPageLink(const QJSValue &onSubmit) const
{
    GenderDetailsPageLink link;
    // The script receives the raw text, not the enum: the same form that
    // GenderDetailsPageLink::submit takes from the page.
    if (auto call = jsCallback(onSubmit, this))
        link.onSubmit = [call](Gender gender) { call({ rawValue(gender) }); };
    return QVariant::fromValue(link);
}

QVariant Routes::updateNamePageLink(QObject *owner, const QString &property) const
{
    return QVariant::fromValue(UpdateNamePageLink {
        TextBinding { propertyGetter<QString>(owner, property), propertySetter<QString>(owner, property) } });
}

QVariant Routes::addContextForConfidenceLink(const QVariant &food, const QJSValue &onContextProvided) const
{
    AddContextForConfidenceLink link { .existingFood = valueOr<Food>(food) };
    // Without a function onContextProvided stays empty, and hasContextCallback tells the page so.
    if (auto call = jsCallback(onContextProvided, this))
        link.onContextProvided
            = [call](AnalysisResponse response) { call({ QVariant::fromValue(response) }); };
    return QVariant::fromValue(link);
}

QVariant Routes::editExerciseViewLink(const QVariant &exercise) const
{
    return QVariant::fromValue(EditExerciseViewLink { valueOr<Exercise>(exercise) });
}

// One sample of each route type, in the order of RouteValue's alternatives, so the entry at index
// i has kind i; a new alternative needs its sample at the same place. Callbacks and bindings are
// left empty, so submitting from a sample page does nothing and its bindings read 0 or an empty
// text. Ids and dates are made anew on each call.
QList<RouteValue> Routes::samples()
{
    const Food food { .id = QUuid::createUuid(),
        .date = QDateTime::currentDateTime(),
        .name = QStringLiteral("Oatmeal"),
        .carbs = 27,
        .protein = 5,
        .fats = 3,
        .servingCalories = 150,
        .quantity = 1,
        .healthRating = HealthRating {
            8, QStringLiteral("Fibre"), QStringLiteral("Slow carbs"), QStringLiteral("Low sugar") } };
    const Exercise exercise { .name = QStringLiteral("Morning run"),
        .duration = 30,
        .type = ExerciseType::running,
        .intensity = 0.5,
        .met = 8,
        .weight = 70,
        .id = QUuid::createUuid(),
        .date = QDateTime::currentDateTime() };
    // Dereferencing healthRating below relies on the food above having one; keep it set when
    // changing the sample.
    return { LogWithTextPageLink { .initialText = QStringLiteral("Two eggs and toast") },
        SetLogPageLink { .food = food, .vibrateOnAppear = true, .numPagesToPop = 1 },
        HeightWeightDetailsPageLink { .showHeight = true }, HealthRatingPageLink { *food.healthRating },
        PersonalDetailsPageLink {}, BirthdayDetailsPageLink {}, LogWeightPageLink { .existing = 72 },
        LogExerciseWithTextViewLink { .exercise = exercise, .vibrateOnAppear = false }, UpdateGoalPageLink {},
        FixMacroPageLink { .color = QColor(QStringLiteral("#E05A47")),
            .macroLabel = QStringLiteral("Protein"),
            .imageName = QStringLiteral("Protein"),
            .outOf = 120 },
        FixFoodPageLink { food }, NilFood {}, GenderDetailsPageLink {}, AdjustGoalsPageLink {},
        UpdateNamePageLink {}, SavedFoodListViewLink {}, AddContextForConfidenceLink { .existingFood = food },
        EditExerciseViewLink { exercise }, LogExerciseViewLink {} };
}

// The samples go through routeToVariant, so each element can be handed to PathModel::append as it
// is.
QVariantList Routes::sampleRoutes() const
{
    QVariantList list;
    for (const RouteValue &route : samples())
        list.append(routeToVariant(route));
    return list;
}
