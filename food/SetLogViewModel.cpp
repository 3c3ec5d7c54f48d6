/*
 * Keeps an editable copy of a food's values apart from the food itself and turns it back into a
 * Food on request. The inputs (food, opening data, store, selected day) are set first; load() then
 * copies them into the page state once, and the setters, steppers and tile writes change only that
 * state. makeFood() joins the state with the identity of the opened food, for saving as well as
 * for the share preview. Tile figures are computed on each read from the per-serving values and
 * the excluded ingredients. Nearly every change is announced through the one stateChanged signal,
 * which makes bindings read everything again.
 */
#include "food/SetLogViewModel.h"

#include "food/ServingQuantity.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "ui/Formatting.h"
#include "ui/SelectedDayModel.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonObject>

#include <limits>

namespace {
// writeTile() clamps to this on both sides, so a stored value lies between -2147483647 and
// 2147483647.
constexpr qint64 kStoreMax = std::numeric_limits<qint32>::max();

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which end to stop at: max + 1 stays max, min + (-1) stays min.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

// A difference overflows only when the signs differ: taking away a negative b runs past the top, a
// positive one past the bottom. Hence the test on b is the reverse of the one in saturatingAdd().
qint64 saturatingSub(qint64 a, qint64 b)
{
    qint64 diff = 0;
    if (__builtin_sub_overflow(a, b, &diff))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return diff;
}
} // namespace

SetLogViewModel::SetLogViewModel(QObject *parent)
    : QObject(parent)
    , m_ingredients(new IngredientsViewModel(this))
{
    // The tiles subtract what the ingredients model excludes, so a change there has to reach the
    // bindings on this object too.
    connect(m_ingredients, &IngredientsViewModel::ingredientsChanged, this, &SetLogViewModel::stateChanged);
}

void SetLogViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit stateChanged();
}

void SetLogViewModel::track(const QString &event) const
{
    if (m_environment && m_environment->analytics)
        m_environment->analytics->track(event);
}

// The first test wants exactly a Food; a map is read as JSON, and null or anything else means no
// food, which makes the page one for a new entry.
void SetLogViewModel::setOriginalFood(const QVariant &food)
{
    if (food.metaType() == QMetaType::fromType<Food>())
        setOriginalFood(std::optional<Food>(food.value<Food>()));
    else if (food.canConvert<QVariantMap>() && !food.isNull())
        // A food in its JSON form, as previews and QML tests write one.
        setOriginalFood(Food::fromJson(QJsonObject::fromVariantMap(food.toMap())));
    else
        setOriginalFood(std::optional<Food>());
}

// Replaces only the opened food. The values being edited are filled from it by load(), which works
// once, so the food has to be set before that.
void SetLogViewModel::setOriginalFood(const std::optional<Food> &food)
{
    m_original = food;
    emit stateChanged();
}

QVariant SetLogViewModel::originalFoodVariant() const
{
    // A null pointer variant reaches QML as null, whereas an invalid QVariant would arrive as
    // undefined.
    return m_original ? QVariant::fromValue(*m_original) : QVariant::fromValue(nullptr);
}

void SetLogViewModel::setInitialData(const QVariant &data)
{
    if (data.metaType() == QMetaType::fromType<SetLogPageInitialData>())
        m_initialData = data.value<SetLogPageInitialData>();
    else
        m_initialData.reset();
}

QVariant SetLogViewModel::initialDataVariant() const
{
    return m_initialData ? QVariant::fromValue(*m_initialData) : QVariant::fromValue(nullptr);
}

PersistenceController *SetLogViewModel::store() const
{
    return m_store;
}

void SetLogViewModel::setStore(PersistenceController *store)
{
    if (m_store == store)
        return;
    // Without this, changes in the previous store would go on refreshing the totals.
    disconnect(m_storeConnection);
    m_store = store;
    if (m_store) {
        m_storeConnection = connect(
            m_store, &PersistenceController::storeChanged, this, [this](const QStringList &entities) {
                // Changes before load() can be ignored because load() reads the totals itself.
                if (m_loaded && entities.contains(QStringLiteral("FoodEntity")))
                    refreshDayTotals();
            });
    }
    emit stateChanged();
}

void SetLogViewModel::setDayTotals(const std::optional<FoodDayTotals> &totals)
{
    // Set even when totals is empty: from here on refreshDayTotals() does nothing, so the store
    // can't overwrite what was given.
    m_dayTotalsGiven = true;
    m_dayTotals = totals;
    emit stateChanged();
}

void SetLogViewModel::refreshDayTotals()
{
    if (m_dayTotalsGiven || !m_store)
        return;
    const Clock &clock = AppEnvironment::clockOrSystem(m_environment);
    // The offset counts days from the clock's today: -1 reads yesterday, and without a selected
    // day it is today.
    const QDate day = clock.date().addDays(m_selectedDay ? m_selectedDay->dayOffset() : 0);
    try {
        m_dayTotals = FoodDayTotals::forDay(*m_store, clock, day);
    } catch (const StoreError &error) {
        // Only the "left today" figures depend on it; they then count the day as empty.
        qWarning().noquote() << QStringLiteral("Error fetching data: ") + error.localizedDescription();
        m_dayTotals.reset();
    }
    emit stateChanged();
}

void SetLogViewModel::load()
{
    if (m_loaded)
        return;
    // Set before the rest, so the screen view is also counted once per page.
    m_loaded = true;
    if (m_environment && m_environment->analytics)
        m_environment->analytics->logScreenView(QStringLiteral("SetLogPage"));
    if (m_original) {
        m_values[Calories] = m_original->servingCalories;
        m_values[Carbs] = m_original->carbs;
        m_values[Protein] = m_original->protein;
        m_values[Fat] = m_original->fats;
        m_quantity = m_original->quantity;
        m_name = m_original->name;
        m_healthRating = m_original->healthRating;
        m_isBookmarked = m_original->isBookmarked;
        m_ingredients->setIngredients(m_original->ingredients.value_or(QList<FoodIngredient>()));
    } else {
        // The member starts at 0, which is no sensible count for a new food.
        m_quantity = 1.0;
    }
    if (m_initialData) {
        m_shouldUseLabelScanner = m_initialData->shouldUseLabelScanner;
        m_changes[Calories] = m_initialData->caloriesChange;
        m_changes[Carbs] = m_initialData->carbsChange;
        m_changes[Protein] = m_initialData->proteinChange;
        m_changes[Fat] = m_initialData->fatsChange;
    }
    refreshDayTotals();
    // refreshDayTotals() returns without a signal when totals were given or there is no store, so
    // the filled state is announced here in any case.
    emit stateChanged();
}

// Without an opened food each call creates a new id. A caller that needs the same food for several
// writes must keep one result, as storeEdits() does for adding and then updating.
Food SetLogViewModel::makeFood() const
{
    Food food;
    if (m_original) {
        food.id = m_original->id;
        food.date = m_original->date;
        food.ethanolCarbRatio = m_original->ethanolCarbRatio;
        food.image = m_original->image;
        // An edited entry keeps its barcode: it still names the same product.
        food.barcode = m_original->barcode;
        food.isOriginal = m_original->isOriginal;
        food.originalId = m_original->originalId;
    } else {
        food.id = QUuid::createUuid();
        food.date = SelectedDayModel::dateForDayOffset(m_selectedDay ? m_selectedDay->dayOffset() : 0);
        food.isOriginal = true;
    }
    food.name = m_name;
    // The per-serving values go out whole; excluded ingredients are not subtracted here but only
    // in tileValue().
    food.servingCalories = m_values[Calories];
    food.carbs = m_values[Carbs];
    food.protein = m_values[Protein];
    food.fats = m_values[Fat];
    food.quantity = m_quantity;
    food.healthRating = m_healthRating;
    food.ingredients = m_ingredients->ingredients();
    food.isBookmarked = m_isBookmarked;
    // storeEdits() chooses its branch by the flag on m_original, so clearing it here doesn't
    // affect how the food is saved.
    food.isForEdtingSavedFood = false;
    return food;
}

void SetLogViewModel::resetChanges()
{
    for (qint64 &change : m_changes)
        change = 0;
    emit stateChanged();
}

void SetLogViewModel::toggleIngredient(int row)
{
    // A toggle the model turns down leaves the change badges as they are.
    if (m_ingredients->toggle(row))
        resetChanges();
}

void SetLogViewModel::setQuantity(double quantity)
{
    m_quantity = quantity;
    emit stateChanged();
}

void SetLogViewModel::increaseServings()
{
    setQuantity(ServingQuantity::increased(m_quantity));
    tap();
}

void SetLogViewModel::decreaseServings()
{
    setQuantity(ServingQuantity::decreased(m_quantity));
    tap();
}

void SetLogViewModel::toggleBookmark()
{
    // The feedback is picked from the state before the flip: switching on gives the success
    // signal, switching off a plain tap. The store is not touched until the page is saved or
    // cleaned up.
    if (m_isBookmarked)
        tap();
    else if (m_environment && m_environment->haptics)
        m_environment->haptics->notify(Haptics::Success);
    qInfo("Bookmark icon tapped");
    m_isBookmarked = !m_isBookmarked;
    qInfo("Currently bookmarked: %s", m_isBookmarked ? "true" : "false");
    emit stateChanged();
}

qint64 SetLogViewModel::excluded(Nutrient nutrient) const
{
    switch (nutrient) {
    case Calories:
        return m_ingredients->excludedCalories();
    case Carbs:
        return m_ingredients->excludedCarbs();
    case Protein:
        return m_ingredients->excludedProtein();
    case Fat:
        return m_ingredients->excludedFats();
    }
    return 0;
}

qint64 SetLogViewModel::tileValue(Nutrient nutrient) const
{
    // Exclusions can exceed the value: 100 less 130 excluded shows 0, not -30.
    const qint64 shown = saturatingSub(m_values[nutrient], excluded(nutrient));
    return shown > 0 ? shown : 0;
}

void SetLogViewModel::writeTile(Nutrient nutrient, qint64 value)
{
    m_changes[nutrient] = 0;
    // Has to be read before m_values changes, since the edit is applied as a difference. With a
    // value of 500 and 120 excluded the tile shows 380; writing 400 moves the value by 20 to 520,
    // and the tile then reads 400.
    const qint64 shown = tileValue(nutrient);
    const qint64 moved = saturatingAdd(m_values[nutrient], saturatingSub(value, shown));
    // The store keeps 32-bit values; a larger one would be cut there without a word.
    m_values[nutrient] = std::clamp<qint64>(moved, -kStoreMax, kStoreMax);
    emit stateChanged();
}

// The goal less the day's totals, with the opened food's own totals added back: 2000 - 1500 + 400
// gives 900. Those come from the food as opened, so edits on the page don't move the result. It
// may be negative, and a missing goal, day or food counts as 0.
qint64 SetLogViewModel::outOf(Nutrient nutrient) const
{
    qint64 goal = 0;
    if (m_preferences) {
        switch (nutrient) {
        case Calories:
            goal = m_preferences->calorieGoal();
            break;
        case Carbs:
            goal = m_preferences->carbsGoal();
            break;
        case Protein:
            goal = m_preferences->proteinGoal();
            break;
        case Fat:
            goal = m_preferences->fatsGoal();
            break;
        }
    }
    qint64 day = 0;
    if (m_dayTotals) {
        // Indexed by Nutrient, so the order must match the enum, here and in the food's array
        // below.
        const qint64 totals[]
            = { m_dayTotals->calories, m_dayTotals->carbs, m_dayTotals->protein, m_dayTotals->fats };
        day = totals[nutrient];
    }
    qint64 food = 0;
    if (m_original) {
        const qint64 totals[] = { m_original->totalCalories(), m_original->totalCarbs(),
            m_original->totalProtein(), m_original->totalFats() };
        food = totals[nutrient];
    }
    return saturatingAdd(saturatingSub(goal, day), food);
}

QString SetLogViewModel::servingText() const
{
    return ServingQuantity::text(m_quantity);
}

QString SetLogViewModel::servingsSaid() const
{
    // One serving or a part of one reads in the singular ("½ serving"); a decimal count
    // ("0.75", "2.5") in the plural.
    const QString count = servingText();
    // Compared with the text, not the number, so these must stay identical to what
    // ServingQuantity::text() returns.
    static const QStringList singular { QStringLiteral("1"), QStringLiteral("\u00BD"),
        QStringLiteral("\u2153"), QStringLiteral("\u00BC") };
    return count + (singular.contains(count) ? QStringLiteral(" serving") : QStringLiteral(" servings"));
}

QString SetLogViewModel::suffixText() const
{
    return ServingQuantity::suffix(m_quantity);
}

void SetLogViewModel::setName(const QString &name)
{
    m_name = name;
    emit stateChanged();
}

QString SetLogViewModel::titleText() const
{
    // The placeholder is for display only; makeFood() still takes the empty name.
    return m_name.isEmpty() ? QStringLiteral("Tap To Name") : m_name;
}

QString SetLogViewModel::timeText() const
{
    return Formatting::timeString(
        m_original ? m_original->date : AppEnvironment::clockOrSystem(m_environment).now());
}

QVariant SetLogViewModel::healthRatingVariant() const
{
    return m_healthRating ? QVariant::fromValue(*m_healthRating) : QVariant::fromValue(nullptr);
}

bool SetLogViewModel::showsLabelScannerHint() const
{
    return m_shouldUseLabelScanner && AppConfig::environment() != EnvironmentType::creator;
}

bool SetLogViewModel::hasPhoto() const
{
    return m_original && m_original->image.has_value();
}

QUrl SetLogViewModel::photoSource() const
{
    if (!hasPhoto())
        return {};
    const QString path = FoodImageUtil::imageFilePath(m_original->image);
    // An entry may name an image whose file is not on disk; the URL is then empty although
    // hasPhoto() is true.
    return path.isEmpty() || !QFileInfo::exists(path) ? QUrl() : QUrl::fromLocalFile(path);
}

bool SetLogViewModel::offersFixResults() const
{
    // Any logged entry can be corrected, a copy of a saved food included (its result then
    // follows the bookmark rule). A food still being typed in and a saved food being
    // edited have no logged row for the corrected result to land in.
    return m_original && !m_original->isForEdtingSavedFood;
}

void SetLogViewModel::share()
{
    tap();
    m_showingShareSheet = !m_showingShareSheet;
    emit stateChanged();
    // Only opening asks for a preview; a second call just closes the sheet.
    if (m_showingShareSheet)
        emit shareRequested(sharePreview());
}

void SetLogViewModel::closeShareSheet()
{
    m_showingShareSheet = false;
    emit stateChanged();
}

QVariantMap SetLogViewModel::sharePreview() const
{
    // Built from the page state, so unsaved edits show in the preview. Nutrients are per serving,
    // with the count passed separately.
    const Food food = makeFood();
    return {
        { QStringLiteral("name"), food.name },
        { QStringLiteral("image"), food.image ? QVariant(*food.image) : QVariant::fromValue(nullptr) },
        { QStringLiteral("calories"), food.servingCalories },
        { QStringLiteral("carbs"), food.carbs },
        { QStringLiteral("protein"), food.protein },
        { QStringLiteral("fat"), food.fats },
        { QStringLiteral("quantity"), food.quantity },
        { QStringLiteral("healthScore"),
            food.healthRating ? QVariant(food.healthRating->rating) : QVariant::fromValue(nullptr) },
    };
}
