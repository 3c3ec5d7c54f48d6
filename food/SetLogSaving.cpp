// The detail page's store actions: Save by kind of food, Delete and the clean-up when
// the page leaves the navigation stack. A refused write keeps the page open with its
// message; nothing of it is stored.

#include "food/SavedFoodRemoval.h"
#include "food/SetLogViewModel.h"

#include "backend/PendingLogsViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/Haptics.h"
#include "store/CopyLogActions.h"
#include "store/FoodActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"
#include "ui/PathModel.h"

#include <QDebug>
#include <QJsonDocument>

void SetLogViewModel::save()
{
    if (!m_store)
        return;
    tap();
    const bool newlyBookmarked = m_original ? (!m_original->isBookmarked && m_isBookmarked) : m_isBookmarked;
    if (!storeEdits())
        return;
    if (newlyBookmarked)
        track(QStringLiteral("food_saved"));
    if (!m_original)
        track(QStringLiteral("food_logged_manually"));
    else if (m_original->isOriginal && !m_original->isForEdtingSavedFood)
        track(QStringLiteral("food_edited"));
    if (m_path)
        m_path->say(m_original ? QStringLiteral("Changes saved") : QStringLiteral("Meal saved"));
    leave();
}

bool SetLogViewModel::storeEdits()
{
    try {
        if (!m_original) {
            const Food food = makeFood();
            // Adding writes an unbookmarked original; a food saved with its bookmark on is
            // then marked and gets its saved food, so the bookmark is not silently dropped.
            // Both land, or neither.
            m_store->viewContext().performAtomically([&] {
                FoodActions::addFood(*m_store, food);
                if (food.isBookmarked)
                    FoodActionsCoreData::updateFood(*m_store, food.id, food);
            });
        } else {
            // What the user eats is personal: the line names the entry, not its contents.
            qInfo().noquote()
                << QStringLiteral("Food %1 <redacted>").arg(m_original->id.toString(QUuid::WithoutBraces));
            if (m_original->isForEdtingSavedFood) {
                const SavedFood saved = SavedFood::fromFood(makeFood(), true);
                if (m_isBookmarked)
                    SavedFoodActions::updateSavedFoodById(*m_store, saved);
                else
                    SavedFoodRemoval::remove(*m_store, m_original->id, m_original->originalId);
            } else if (m_original->isOriginal) {
                FoodActions::updateFood(
                    *m_store, m_original->id, makeFood(), FoodHistoryItem::EditType::manually());
            } else {
                qInfo("Got here from Saved list ");
                CopyLogActions::toggleBookmark(*m_store, m_original->id, makeFood());
            }
        }
    } catch (const StoreError &error) {
        reportStoreError(error);
        return false;
    }
    clearStoreError();
    return true;
}

void SetLogViewModel::reportStoreError(const StoreError &error, const QString &what)
{
    qWarning().noquote() << QStringLiteral("Error saving food: ") + error.localizedDescription();
    m_storeError = what + StoreErrorText::forUser(error);
    emit stateChanged();
    // Told as a save is: the page stays, and a reader hears why instead of "saved".
    if (m_path)
        m_path->say(m_storeError);
}

void SetLogViewModel::clearStoreError()
{
    if (m_storeError.isEmpty())
        return;
    m_storeError.clear();
    emit stateChanged();
}

void SetLogViewModel::leave()
{
    if (!m_path)
        return;
    if (m_numPagesToPop == 1)
        m_path->popTop();
    else
        m_path->removeLast(m_numPagesToPop);
}

void SetLogViewModel::deleteFood()
{
    if (!m_store)
        return;
    tap();
    if (m_original) {
        try {
            if (m_original->isForEdtingSavedFood)
                SavedFoodRemoval::remove(*m_store, m_original->id, m_original->originalId);
            else
                FoodActions::deleteFood(*m_store, m_original->id);
        } catch (const StoreError &error) {
            reportStoreError(error, QStringLiteral("Not deleted: "));
            return;
        }
        clearStoreError();
        // Said as the page goes: the list it leaves for no longer shows the food.
        if (m_path) {
            const QString name = m_original->name.trimmed();
            m_path->say(name.isEmpty() ? QStringLiteral("Food deleted") : name + QStringLiteral(" deleted"));
        }
    }
    if (m_path)
        m_path->popTop();
}

void SetLogViewModel::cleanUp()
{
    if (m_cleanedUp || !m_original || !m_store)
        return;
    m_cleanedUp = true;
    if (!m_isBookmarked && m_original->isForEdtingSavedFood) {
        // The page is gone; a refusal can only be logged, and the saved food stays whole.
        try {
            SavedFoodRemoval::remove(*m_store, m_original->id, m_original->originalId);
        } catch (const StoreError &error) {
            qWarning().noquote() << QStringLiteral("Error removing saved food: ")
                    + error.localizedDescription();
        }
    }
    if (m_pendingLogs)
        m_pendingLogs->removeInitialData(m_original->id);
}
