#pragma once

#include "backend/PendingLogsViewModel.h"
#include "backend/SetLogPageInitialData.h"
#include "food/FoodDayTotals.h"
#include "food/IngredientsViewModel.h"
#include "model/Food.h"
#include "services/AppEnvironment.h"
#include "services/Preferences.h"
#include "store/StoreError.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

Q_MOC_INCLUDE("store/Persistence.h")
class PersistenceController;

// The food detail page's state and actions. It serves four kinds of food, told apart by
// the food it opens with: none (a new food typed in by hand), a logged original, a
// logged copy of a saved food, and a saved food opened for editing. Everything edited
// here (servings, name, nutrients, bookmark, excluded ingredients) stays page state until
// Save stores it; Delete removes the entry, and the clean-up when the page is popped
// removes a saved food whose bookmark was turned off.
class SetLogViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs, from the route that opened the page.
    Q_PROPERTY(QVariant originalFood READ originalFoodVariant WRITE setOriginalFood NOTIFY stateChanged)
    Q_PROPERTY(QVariant initialData READ initialDataVariant WRITE setInitialData NOTIFY stateChanged)
    Q_PROPERTY(int numPagesToPop MEMBER m_numPagesToPop NOTIFY stateChanged)
    Q_PROPERTY(PathModel *pathModel MEMBER m_path NOTIFY stateChanged)
    Q_PROPERTY(SelectedDayModel *selectedDay MEMBER m_selectedDay NOTIFY stateChanged)
    Q_PROPERTY(Preferences *preferences MEMBER m_preferences NOTIFY stateChanged)
    Q_PROPERTY(PendingLogsViewModel *pendingLogs MEMBER m_pendingLogs NOTIFY stateChanged)
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore NOTIFY stateChanged)
    // Haptics, analytics and the clock.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY stateChanged)

    // Page state.
    Q_PROPERTY(bool hasFood READ hasFood NOTIFY stateChanged)
    Q_PROPERTY(qint64 calories READ calories NOTIFY stateChanged)
    Q_PROPERTY(qint64 carbs READ carbs NOTIFY stateChanged)
    Q_PROPERTY(qint64 protein READ protein NOTIFY stateChanged)
    Q_PROPERTY(qint64 fats READ fats NOTIFY stateChanged)
    Q_PROPERTY(qint64 caloriesChange READ caloriesChange NOTIFY stateChanged)
    Q_PROPERTY(qint64 carbsChange READ carbsChange NOTIFY stateChanged)
    Q_PROPERTY(qint64 proteinChange READ proteinChange NOTIFY stateChanged)
    Q_PROPERTY(qint64 fatsChange READ fatsChange NOTIFY stateChanged)
    // What the tiles show (one serving less the excluded ingredients); writing one is
    // the single-nutrient edit page's Done.
    Q_PROPERTY(qint64 caloriesTile READ caloriesTile WRITE setCaloriesTile NOTIFY stateChanged)
    Q_PROPERTY(qint64 carbsTile READ carbsTile WRITE setCarbsTile NOTIFY stateChanged)
    Q_PROPERTY(qint64 proteinTile READ proteinTile WRITE setProteinTile NOTIFY stateChanged)
    Q_PROPERTY(qint64 fatsTile READ fatsTile WRITE setFatsTile NOTIFY stateChanged)
    Q_PROPERTY(qint64 caloriesOutOf READ caloriesOutOf NOTIFY stateChanged)
    Q_PROPERTY(qint64 carbsOutOf READ carbsOutOf NOTIFY stateChanged)
    Q_PROPERTY(qint64 proteinOutOf READ proteinOutOf NOTIFY stateChanged)
    Q_PROPERTY(qint64 fatsOutOf READ fatsOutOf NOTIFY stateChanged)
    Q_PROPERTY(double quantity READ quantity NOTIFY stateChanged)
    Q_PROPERTY(QString servingText READ servingText NOTIFY stateChanged)
    // The count as a screen reader says it: "1 serving", "2.5 servings".
    Q_PROPERTY(QString servingsSaid READ servingsSaid NOTIFY stateChanged)
    Q_PROPERTY(QString suffixText READ suffixText NOTIFY stateChanged)
    Q_PROPERTY(bool suffixShown READ suffixShown NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY stateChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY stateChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY stateChanged)
    Q_PROPERTY(bool isBookmarked READ isBookmarked NOTIFY stateChanged)
    Q_PROPERTY(bool hasHealthRating READ hasHealthRating NOTIFY stateChanged)
    Q_PROPERTY(QVariant healthRating READ healthRatingVariant NOTIFY stateChanged)
    Q_PROPERTY(qint64 healthScore READ healthScore NOTIFY stateChanged)
    Q_PROPERTY(bool shouldUseLabelScanner READ shouldUseLabelScanner NOTIFY stateChanged)
    Q_PROPERTY(bool showsLabelScannerHint READ showsLabelScannerHint NOTIFY stateChanged)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY stateChanged)
    Q_PROPERTY(QUrl photoSource READ photoSource NOTIFY stateChanged)
    Q_PROPERTY(bool offersFixResults READ offersFixResults NOTIFY stateChanged)
    // Why the last Save or Delete was refused by the store; empty otherwise.
    Q_PROPERTY(QString storeError READ storeError NOTIFY stateChanged)
    Q_PROPERTY(bool showingShareSheet READ showingShareSheet NOTIFY stateChanged)
    Q_PROPERTY(IngredientsViewModel *ingredients READ ingredients CONSTANT)

public:
    enum Nutrient { Calories, Carbs, Protein, Fat };
    Q_ENUM(Nutrient)

    explicit SetLogViewModel(QObject *parent = nullptr);

    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);
    // The selected day's totals for the amounts left today; when never set, they are
    // read from the store (when one is given) on loading and after every store change.
    void setDayTotals(const std::optional<FoodDayTotals> &totals);

    const std::optional<Food> &originalFood() const { return m_original; }
    void setOriginalFood(const QVariant &food);
    void setOriginalFood(const std::optional<Food> &food);
    QVariant originalFoodVariant() const;
    void setInitialData(const QVariant &data);
    void setInitialData(const std::optional<SetLogPageInitialData> &data) { m_initialData = data; }
    QVariant initialDataVariant() const;
    PersistenceController *store() const;
    void setStore(PersistenceController *store);

    // Fills the page state from the food and the opening data; only the first call does
    // anything, so coming back from a page pushed above keeps what was edited.
    Q_INVOKABLE void load();
    bool isLoaded() const { return m_loaded; }

    // The food Save stores, from the page state as it stands.
    Food makeFood() const;
    Q_INVOKABLE QVariant madeFood() const { return QVariant::fromValue(makeFood()); }

    Q_INVOKABLE void resetChanges();
    Q_INVOKABLE void toggleIngredient(int row);
    Q_INVOKABLE void increaseServings();
    Q_INVOKABLE void decreaseServings();
    Q_INVOKABLE void toggleBookmark();

    qint64 tileValue(Nutrient nutrient) const;
    // The tile write: clears the nutrient's badge and moves its per-serving value by the
    // difference between value and what the tile shows (kept within the store's range).
    void writeTile(Nutrient nutrient, qint64 value);
    qint64 outOf(Nutrient nutrient) const;

    // Stores the food as its kind demands and leaves (numPagesToPop pages); when the store
    // refuses, the page stays with storeError and nothing is stored.
    Q_INVOKABLE void save();
    // Deletes the entry (for a saved food being edited, the saved food) and closes the page;
    // a refused delete keeps the page open with storeError.
    Q_INVOKABLE void deleteFood();
    // Runs once, when the page leaves the navigation stack (not when a page covers it).
    Q_INVOKABLE void cleanUp();

    // The share sheet's hook: flips showingShareSheet and announces the preview of the
    // food as the page shows it (the share page builds its card from it).
    Q_INVOKABLE void share();
    Q_INVOKABLE void closeShareSheet();
    Q_INVOKABLE QVariantMap sharePreview() const;

    bool hasFood() const { return m_original.has_value(); }
    qint64 calories() const { return m_values[Calories]; }
    qint64 carbs() const { return m_values[Carbs]; }
    qint64 protein() const { return m_values[Protein]; }
    qint64 fats() const { return m_values[Fat]; }
    qint64 value(Nutrient n) const { return m_values[n]; }
    qint64 change(Nutrient n) const { return m_changes[n]; }
    qint64 caloriesChange() const { return m_changes[Calories]; }
    qint64 carbsChange() const { return m_changes[Carbs]; }
    qint64 proteinChange() const { return m_changes[Protein]; }
    qint64 fatsChange() const { return m_changes[Fat]; }
    qint64 caloriesTile() const { return tileValue(Calories); }
    qint64 carbsTile() const { return tileValue(Carbs); }
    qint64 proteinTile() const { return tileValue(Protein); }
    qint64 fatsTile() const { return tileValue(Fat); }
    void setCaloriesTile(qint64 v) { writeTile(Calories, v); }
    void setCarbsTile(qint64 v) { writeTile(Carbs, v); }
    void setProteinTile(qint64 v) { writeTile(Protein, v); }
    void setFatsTile(qint64 v) { writeTile(Fat, v); }
    qint64 caloriesOutOf() const { return outOf(Calories); }
    qint64 carbsOutOf() const { return outOf(Carbs); }
    qint64 proteinOutOf() const { return outOf(Protein); }
    qint64 fatsOutOf() const { return outOf(Fat); }
    double quantity() const { return m_quantity; }
    void setQuantity(double quantity);
    QString servingText() const;
    QString servingsSaid() const;
    QString suffixText() const;
    bool suffixShown() const { return m_quantity > 1; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString titleText() const;
    QString timeText() const;
    bool isBookmarked() const { return m_isBookmarked; }
    bool hasHealthRating() const { return m_healthRating.has_value(); }
    QVariant healthRatingVariant() const;
    qint64 healthScore() const { return m_healthRating ? m_healthRating->rating : 0; }
    bool shouldUseLabelScanner() const { return m_shouldUseLabelScanner; }
    bool showsLabelScannerHint() const;
    bool hasPhoto() const;
    QUrl photoSource() const;
    bool offersFixResults() const;
    bool showingShareSheet() const { return m_showingShareSheet; }
    const QString &storeError() const { return m_storeError; }
    IngredientsViewModel *ingredients() const { return m_ingredients; }

signals:
    void stateChanged();
    // The share page's hook: the food as currently edited (name, image, calories, carbs,
    // protein, fat, quantity, healthScore).
    void shareRequested(const QVariantMap &preview);

private:
    void tap() const { AppEnvironment::tap(m_environment); }
    void track(const QString &event) const;
    void refreshDayTotals();
    void leave();
    // Writes the page's food as its kind demands; false (with storeError) when refused.
    bool storeEdits();
    // what: "Not saved: " or "Not deleted: ", followed by the reason in the user's words.
    void reportStoreError(const StoreError &error, const QString &what = QStringLiteral("Not saved: "));
    void clearStoreError();
    qint64 excluded(Nutrient nutrient) const;

    std::optional<Food> m_original;
    std::optional<SetLogPageInitialData> m_initialData;
    int m_numPagesToPop = 1;
    QPointer<PathModel> m_path;
    QPointer<SelectedDayModel> m_selectedDay;
    QPointer<Preferences> m_preferences;
    QPointer<PendingLogsViewModel> m_pendingLogs;
    QPointer<PersistenceController> m_store;
    QMetaObject::Connection m_storeConnection;
    QPointer<AppEnvironment> m_environment;
    std::optional<FoodDayTotals> m_dayTotals;
    bool m_dayTotalsGiven = false;

    bool m_loaded = false;
    bool m_cleanedUp = false;
    qint64 m_values[4] = {};
    qint64 m_changes[4] = {};
    double m_quantity = 0;
    QString m_name;
    std::optional<HealthRating> m_healthRating;
    bool m_isBookmarked = false;
    bool m_shouldUseLabelScanner = false;
    bool m_showingShareSheet = false;
    QString m_storeError;
    IngredientsViewModel *m_ingredients;
};
