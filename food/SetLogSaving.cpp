// The detail page's store actions: Save by kind of food, Delete and the clean-up when
// the page leaves the navigation stack.

#include "food/SavedFoodRemoval.h"
#include "food/SetLogViewModel.h"

#include "backend/PendingLogsViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/Haptics.h"
#include "store/CopyLogActions.h"
#include "store/FoodActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/SavedFoodActions.h"
#include "ui/PathModel.h"

#include <QDebug>
#include <QJsonDocument>

namespace {
// Runs then on context's thread once future has finished: at once when it already has.
// Not after context is gone.
void afterward(QFuture<void> future, QObject *context, std::function<void()> then)
{
    if (future.isFinished()) {
        then();
        return;
    }
    future.then(context, std::move(then));
}
} // namespace

void SetLogViewModel::save()
{
    if (!m_store)
        return;
    tap();
    const bool newlyBookmarked = m_original ? (!m_original->isBookmarked && m_isBookmarked) : m_isBookmarked;
    if (newlyBookmarked)
        track(QStringLiteral("food_saved"));

    if (!m_original) {
        track(QStringLiteral("food_logged_manually"));
        const Food food = makeFood();
        // Adding writes an unbookmarked original; a food saved with its bookmark on is
        // then marked and gets its saved food, so the bookmark is not silently dropped.
        QPointer<PersistenceController> store(m_store);
        // The store, not this page, carries the step: the page closes before the add is
        // done, and the step only writes to the store.
        afterward(FoodActions::addFood(*m_store, food), m_store, [store, food] {
            if (food.isBookmarked && store)
                FoodActionsCoreData::updateFood(*store, food.id, food);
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
                SavedFoodActions::deleteSavedFood(*m_store, m_original->id);
        } else if (m_original->isOriginal) {
            track(QStringLiteral("food_edited"));
            FoodActions::updateFood(
                *m_store, m_original->id, makeFood(), FoodHistoryItem::EditType::manually());
        } else {
            qInfo("Got here from Saved list ");
            CopyLogActions::toggleBookmark(*m_store, m_original->id, makeFood());
        }
    }
    leave();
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
        if (m_original->isForEdtingSavedFood)
            SavedFoodRemoval::remove(*m_store, m_original->id, m_original->originalId);
        else
            FoodActions::deleteFood(*m_store, m_original->id);
    }
    if (m_path)
        m_path->popTop();
}

void SetLogViewModel::cleanUp()
{
    if (m_cleanedUp || !m_original || !m_store)
        return;
    m_cleanedUp = true;
    if (!m_isBookmarked && m_original->isForEdtingSavedFood)
        SavedFoodActions::deleteSavedFood(*m_store, m_original->id);
    if (m_pendingLogs)
        m_pendingLogs->removeInitialData(m_original->id);
}
