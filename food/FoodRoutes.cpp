/*
 * Connects the food pages to navigation: it builds the link values that stand for a page on the
 * path, hashes them, and tells the route table which QML page each link opens and with which
 * properties. FoodRoutes wraps links in variants for QML, and addPages registers for each link
 * type a function that turns the link and the page environment into a property map. The property
 * names must match those the QML pages declare. SavedFoodChoice holds the two things a tap in the
 * saved-foods list can do, log again or edit.
 */
#include "food/FoodRoutes.h"

#include "backend/PendingLogsViewModel.h"
#include "food/SavedFoodListViewModel.h"
#include "model/SavedFood.h"
#include "platform/Clock.h"
#include "services/AppEnvironment.h"
#include "services/Preferences.h"
#include "store/CopyLogActions.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "ui/PathModel.h"
#include "ui/RouteTable.h"
#include "ui/SelectedDayModel.h"

#include <QDebug>
#include <QPointer>

using RouteCallbacks::valueOr;

// Equal links must give equal hashes, so a field that equality ignores must not be added here.
// Leaving a field out costs no more than extra collisions.
size_t qHash(const SetLogPageLink &link, size_t seed)
{
    seed = qHashMulti(seed, link.food, link.vibrateOnAppear, link.numPagesToPop);
    // The 0 or 1 mixed in records whether initial data is present, so a link without it and a link
    // whose data is all zeros start from different seeds.
    if (!link.initialData)
        return qHashMulti(seed, 0);
    return qHash(*link.initialData, qHashMulti(seed, 1));
}

size_t qHash(const FixMacroPageLink &link, size_t seed)
{
    // The colour goes in as 32-bit ARGB, so shades that differ only in finer steps share a hash.
    // The binding macroVal is not hashed.
    return qHashMulti(seed, link.color.rgba64().toArgb32(), link.macroLabel, link.imageName, link.outOf);
}

namespace SavedFoodChoice {
// Stores a copy of the saved food on the given day. An empty result means it was logged; otherwise
// the result is the text to show the user. Only StoreError is turned into text, and any other
// exception passes through to the caller.
std::optional<QString> logAgain(
    PersistenceController &store, const SavedFood &savedFood, const QDateTime &day)
{
    try {
        CopyLogActions::insertFoodEntity(store, Food::fromSavedFood(savedFood, false, day));
    } catch (const StoreError &error) {
        // The failed save keeps nothing of the copy.
        qWarning().noquote() << QStringLiteral("Error logging saved food: ") + error.localizedDescription();
        return StoreErrorText::forUser(error);
    }
    return std::nullopt;
}

// Opens the log page on a food made from the saved one; nothing is written to the store here.
void openForEditing(const SavedFood &savedFood, PathModel &path)
{
    Food food = Food::fromSavedFood(savedFood, true);
    // The flag has to be set before the link is built, because the link takes the food as it is at
    // that moment.
    food.isForEdtingSavedFood = true;
    path.append(SetLogPageLink { .food = food, .vibrateOnAppear = false, .numPagesToPop = 1 });
}
} // namespace SavedFoodChoice

QVariant FoodRoutes::setLogPageLink(const QVariant &food, bool vibrateOnAppear, qint64 numPagesToPop) const
{
    return routeVariant(SetLogPageLink {
        .food = valueOr<Food>(food), .vibrateOnAppear = vibrateOnAppear, .numPagesToPop = numPagesToPop });
}

// The page gets no number but a binding to the named property of owner, so what it writes goes to
// that property. The name is passed as a string, so renaming the property in QML means changing
// the caller's text too.
QVariant FoodRoutes::fixMacroPageLink(QObject *owner, const QString &property, const QColor &color,
    const QString &macroLabel, const QString &imageName, qint64 outOf) const
{
    return routeVariant(FixMacroPageLink { .macroVal = RouteCallbacks::intProperty(owner, property),
        .color = color,
        .macroLabel = macroLabel,
        .imageName = imageName,
        .outOf = outOf });
}

QVariant FoodRoutes::fixFoodPageLink(const QVariant &food) const
{
    return routeVariant(FixFoodPageLink { valueOr<Food>(food) });
}

QVariant FoodRoutes::addContextForConfidenceLink(
    const QVariant &food, const QJSValue &onContextProvided) const
{
    AddContextForConfidenceLink link { .existingFood = valueOr<Food>(food) };
    // The callback is set only when the script value gives something callable; otherwise it stays
    // unset and the page's contextAction can become null. The response is wrapped in a one-element
    // list, the form in which the script function takes its arguments.
    if (auto call = RouteCallbacks::fromJs(onContextProvided, this))
        link.onContextProvided
            = [call](AnalysisResponse response) { call({ QVariant::fromValue(response) }); };
    return routeVariant(link);
}

QVariant FoodRoutes::updateNamePageLink(QObject *owner, const QString &property) const
{
    return routeVariant(UpdateNamePageLink { RouteCallbacks::textProperty(owner, property) });
}

namespace {
QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Food/") + QLatin1String(file));
}

// Stores the pointer as a plain QObject pointer whatever its class. A null pointer still gives a
// valid variant, one that holds null.
QVariant object(QObject *o)
{
    return QVariant::fromValue(o);
}

// The base of the other samples, which change only the fields they need. Each call makes a new id,
// so two samples are never taken for the same food.
Food sampleFood()
{
    return Food { .id = QUuid::createUuid(),
        .date = Clock::current().now(),
        .name = QStringLiteral("Oatmeal"),
        .carbs = 27,
        .protein = 5,
        .fats = 3,
        .servingCalories = 150,
        .quantity = 1,
        .healthRating = HealthRating {
            8, QStringLiteral("Fibre"), QStringLiteral("Slow carbs"), QStringLiteral("Low sugar") } };
}

// A bowl with four ingredients, one of them left out.
Food sampleFoodWithIngredients()
{
    Food food = sampleFood();
    food.name = QStringLiteral("Chicken rice bowl with avocado");
    food.servingCalories = 640;
    food.carbs = 62;
    food.protein = 41;
    food.fats = 22;
    food.quantity = 1.5;
    // Calories come first in this helper but after the fats in FoodIngredient. All four figures
    // are qint64, so a mixed-up order would still compile.
    auto ingredient
        = [](const char *name, qint64 calories, qint64 protein, qint64 carbs, qint64 fats, bool added) {
              return FoodIngredient { QUuid::createUuid(), QString::fromUtf8(name), protein, carbs, fats,
                  calories, added };
          };
    food.ingredients = QList<FoodIngredient> {
        ingredient("Grilled chicken", 220, 35, 0, 6, true),
        ingredient("White rice", 260, 5, 56, 1, true),
        ingredient("Avocado", 120, 2, 6, 11, true),
        ingredient("Teriyaki sauce", 40, 0, 9, 0, false),
    };
    return food;
}

// A saved food opened for editing from the saved-foods list.
Food sampleSavedFood()
{
    Food food = sampleFood();
    food.name = QStringLiteral("Greek yoghurt with honey");
    food.isOriginal = false;
    food.isBookmarked = true;
    // A fresh id, different from the food's own, stands for the entry this copy was made from.
    food.originalId = QUuid::createUuid();
    food.isForEdtingSavedFood = true;
    return food;
}

// A scanned product: a barcode, no health score.
Food sampleBarcodeFood()
{
    Food food = sampleFood();
    food.name = QStringLiteral("Protein bar");
    food.barcode = QStringLiteral("4006381333931");
    // sampleFood sets a rating, so it has to be removed for the page to be shown without one.
    food.healthRating.reset();
    food.quantity = 2;
    return food;
}

// Shared by SetLogPageLink and NilFood, which open the same page, so both supply the same set of
// properties. An absent food or absent initial data is passed as nullptr, which QML sees as null;
// an empty QVariant would arrive as undefined.
QVariantMap setLogProperties(const std::optional<Food> &food,
    const std::optional<SetLogPageInitialData> &initial, qint64 numPagesToPop, const PageEnvironment &env)
{
    return QVariantMap {
        { QStringLiteral("originalFood"), food ? QVariant::fromValue(*food) : QVariant::fromValue(nullptr) },
        { QStringLiteral("initialData"),
            initial ? QVariant::fromValue(*initial) : QVariant::fromValue(nullptr) },
        { QStringLiteral("numPagesToPop"), numPagesToPop },
        { QStringLiteral("pathModel"), object(env.pathModel) },
        { QStringLiteral("selectedDay"), object(env.selectedDay) },
        { QStringLiteral("preferences"), object(env.preferences) },
        { QStringLiteral("pendingLogs"), object(env.pendingLogs) },
        { QStringLiteral("store"), object(env.store) },
        { QStringLiteral("environment"), object(env.app) },
    };
}
} // namespace

// Registers one entry per link type. The samples are built while this runs, so their ids and dates
// are those of the registration. Entries that give no vibrates function leave that choice to the
// table.
void FoodRoutes::addPages(RouteTable &table)
{
    table.add<SetLogPageLink>({
        .page = page("SetLogPage.qml"),
        .properties =
            [](const SetLogPageLink &link, const PageEnvironment &env) {
                // The queue's changes for this food come first; a route's own data only
                // stands in when the queue has none (the page tour's samples).
                std::optional<SetLogPageInitialData> initial
                    = env.pendingLogs ? env.pendingLogs->initialData(link.food.id) : std::nullopt;
                // If the queue has 40 more calories for this food and the link carries other
                // figures, the queue's 40 are shown; the link's data is not merged in.
                if (!initial)
                    initial = link.initialData;
                return setLogProperties(link.food, initial, link.numPagesToPop, env);
            },
        .vibrates = [](const SetLogPageLink &link) { return link.vibrateOnAppear; },
        .samples = {
            SetLogPageLink { .food = sampleFoodWithIngredients(), .vibrateOnAppear = true, .numPagesToPop = 1,
                .initialData = SetLogPageInitialData { 40, -5, 8, 0, true } },
            SetLogPageLink { .food = sampleSavedFood(), .vibrateOnAppear = false, .numPagesToPop = 1 },
            SetLogPageLink { .food = sampleBarcodeFood(), .vibrateOnAppear = true, .numPagesToPop = 1 },
        },
    });
    // The log page without a food: originalFood and initialData are both null, and one page is
    // popped at the end.
    table.add<NilFood>({
        .page = page("SetLogPage.qml"),
        .properties
        = [](const NilFood &,
              const PageEnvironment &env) { return setLogProperties(std::nullopt, std::nullopt, 1, env); },
        .vibrates = [](const NilFood &) { return false; },
        .samples = { NilFood {} },
    });
    table.add<FixFoodPageLink>({
        .page = page("FixFoodPage.qml"),
        .properties =
            [](const FixFoodPageLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("existingFood"), QVariant::fromValue(link.existingFood) },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("pendingLogs"), object(env.pendingLogs) },
                    { QStringLiteral("environment"), object(env.app) },
                };
            },
        .samples = { FixFoodPageLink { sampleFood() } },
    });
    table.add<FixMacroPageLink>({
        .page = page("FixMacroPage.qml"),
        .properties =
            [](const FixMacroPageLink &link, const PageEnvironment &env) {
                // The value to edit travels as the binding in macroVal, so the page can write it
                // back; currentVal is 0 whatever the binding holds. The sample sets no binding.
                return QVariantMap {
                    { QStringLiteral("macroVal"), QVariant::fromValue(link.macroVal) },
                    { QStringLiteral("color"), link.color },
                    { QStringLiteral("macroLabel"), link.macroLabel },
                    { QStringLiteral("currentVal"), 0 },
                    { QStringLiteral("imageName"), link.imageName },
                    { QStringLiteral("outOf"), link.outOf },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("environment"), object(env.app) },
                };
            },
        .samples = { FixMacroPageLink { .color = QColor(QStringLiteral("#E05A47")),
            .macroLabel = QStringLiteral("Protein"),
            .imageName = QStringLiteral("Protein"),
            .outOf = 120 } },
    });
    table.add<SavedFoodListViewLink>({
        .page = page("SavedFoodListView.qml"),
        .properties =
            [](const SavedFoodListViewLink &, const PageEnvironment &env) {
                // The two actions can be called long after this map is made. Day and path are held
                // by QPointer and turn null when destroyed, which the actions check. The store is
                // held as a plain pointer, so it must outlive the page.
                QPointer<SelectedDayModel> day(env.selectedDay);
                PersistenceController *store = env.store;
                QPointer<PathModel> path(env.pathModel);
                auto savedFood = [](const QVariantList &args) { return valueOr<SavedFood>(args.value(0)); };
                return QVariantMap {
                    { QStringLiteral("savedFoodSelectedAction"),
                        QVariant::fromValue(env.function([day, store, savedFood](const QVariantList &args) {
                            // Argument 0 is the chosen food and argument 1 the list's view model.
                            // The type is checked before the conversion, so a call without a
                            // SavedFood logs nothing.
                            if (!day || !store
                                || args.value(0).metaType() != QMetaType::fromType<SavedFood>())
                                return;
                            // The day is read at the tap, so a day selected after the page opened
                            // is the one used. An empty result is passed on to the list as well,
                            // which is how it learns of a success.
                            const auto refused
                                = SavedFoodChoice::logAgain(*store, savedFood(args), day->selectedDate());
                            // The list the food was chosen from says whether it was logged.
                            if (auto *list
                                = qobject_cast<SavedFoodListViewModel *>(args.value(1).value<QObject *>()))
                                list->showLogRefusal(refused);
                        })) },
                    { QStringLiteral("editSavedFoodAction"),
                        QVariant::fromValue(env.function([path, savedFood](const QVariantList &args) {
                            // Editing needs the path but no store, so this action works even when
                            // the environment has no store.
                            if (path && args.value(0).metaType() == QMetaType::fromType<SavedFood>())
                                SavedFoodChoice::openForEditing(savedFood(args), *path);
                        })) },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("store"), object(env.store) },
                    { QStringLiteral("environment"), object(env.app) },
                };
            },
        .vibrates = [](const SavedFoodListViewLink &) { return false; },
        .samples = { SavedFoodListViewLink {} },
    });
    table.add<AddContextForConfidenceLink>({
        .page = page("AddConfidenceContextView.qml"),
        .properties =
            [](const AddContextForConfidenceLink &link, const PageEnvironment &env) {
                // The whole link is handed over as contextAction, since it carries the callback.
                // Without a callback the page gets null and can test for that, as with the sample
                // here.
                return QVariantMap {
                    { QStringLiteral("existingFood"), QVariant::fromValue(link.existingFood) },
                    { QStringLiteral("contextAction"),
                        link.hasContextCallback() ? QVariant::fromValue(link)
                                                  : QVariant::fromValue(nullptr) },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("environment"), object(env.app) },
                };
            },
        .vibrates = [](const AddContextForConfidenceLink &) { return false; },
        .samples = { AddContextForConfidenceLink { .existingFood = sampleFood() } },
    });
    table.add<UpdateNamePageLink>({
        .page = page("UpdateNamePage.qml"),
        .properties =
            [](const UpdateNamePageLink &link, const PageEnvironment &env) {
                // name is a text binding and not a copy of the name, so the page can write the new
                // name back to the property it came from.
                return QVariantMap {
                    { QStringLiteral("name"), QVariant::fromValue(link.name) },
                    { QStringLiteral("pathModel"), object(env.pathModel) },
                    { QStringLiteral("environment"), object(env.app) },
                };
            },
        .samples = { UpdateNamePageLink {} },
    });
}
