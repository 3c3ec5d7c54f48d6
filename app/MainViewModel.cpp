#include "app/MainViewModel.h"

#include "app/AppContext.h"
#include "app/CalorieGoalCheck.h"
#include "app/FoodAnalysisQueue.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "model/SavedFood.h"
#include "platform/AppSettings.h"
#include "platform/Haptics.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "platform/UrlOpener.h"
#include "services/ForceUpdateChecker.h"
#include "services/Preferences.h"
#include "store/CopyLogActions.h"
#include "store/Persistence.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>

namespace {
void printLine(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}
} // namespace

MainViewModel::MainViewModel(QObject *parent)
    : MainViewModel(nullptr, nullptr, parent)
{
}

MainViewModel::MainViewModel(FoodAnalysisQueue *queue, CameraOpenStatusViewModel *camera, QObject *parent)
    : QObject(parent)
    , m_queue(queue)
    , m_camera(camera)
{
}

FoodAnalysisQueue &MainViewModel::queue() const
{
    return m_queue ? *m_queue : AppContext::instance()->foodAnalysisQueue();
}

CameraOpenStatusViewModel &MainViewModel::camera() const
{
    return m_camera ? *m_camera : CameraOpenStatusViewModel::shared();
}

void MainViewModel::setTab(int tab)
{
    m_tab = tab;
    emit tabChanged();
}

void MainViewModel::setShowingUpdateAlert(bool showing)
{
    if (m_showingUpdateAlert == showing)
        return;
    m_showingUpdateAlert = showing;
    emit showingUpdateAlertChanged();
}

void MainViewModel::setImage(const std::optional<QImage> &image)
{
    m_image = image && !image->isNull() ? image : std::nullopt;
    emit cameraResultChanged();
}

void MainViewModel::setBarcodeDataText(const QString &barcode)
{
    setBarcodeData(barcode.isEmpty() ? std::nullopt : std::optional<QString>(barcode));
}

void MainViewModel::setBarcodeData(const std::optional<QString> &barcode)
{
    m_barcodeData = barcode;
    emit cameraResultChanged();
}

void MainViewModel::setScanLabel(bool scanLabel)
{
    m_scanLabel = scanLabel;
    emit cameraResultChanged();
}

void MainViewModel::cameraAppeared()
{
    m_image.reset();
    m_barcodeData.reset();
    m_scanLabel = false;
    emit cameraResultChanged();
}

void MainViewModel::cameraDismissed()
{
    printLine(QStringLiteral("view dismissed"));
    camera().setInitialOption(CameraOption::scan);
    if (!m_image)
        return;
    setTab(0);
    const PendingFoodItemType type = m_barcodeData ? PendingFoodItemType::barcode(*m_barcodeData)
        : m_scanLabel                              ? PendingFoodItemType::label()
                                                   : PendingFoodItemType::picture();
    const QDateTime date = m_selectedDay.selectedDate();
    printLine(QStringLiteral("Queueing photo of %1x%2 for %3")
                  .arg(m_image->width())
                  .arg(m_image->height())
                  .arg(date.toString(Qt::ISODate)));
    queue().addFood(m_image, type, date);
}

void MainViewModel::submitDescription(const QString &text)
{
    if (!text.trimmed().isEmpty()) {
        queue().addFood(std::nullopt, PendingFoodItemType::text(text), m_selectedDay.selectedDate());
        return;
    }
    // Nothing was described: open the empty food page for logging by hand instead.
    QPointer<MainViewModel> self(this);
    Scheduler::shared().schedule(std::chrono::milliseconds(nilFoodDelayMs), [self] {
        if (self)
            self->m_path.append(NilFood {});
    });
}

void MainViewModel::savedFoodSelected(const SavedFood &savedFood)
{
    CopyLogActions::insertFoodEntity(
        PersistenceController::shared(), Food::fromSavedFood(savedFood, false, m_selectedDay.selectedDate()));
}

void MainViewModel::editSavedFood(const SavedFood &savedFood)
{
    Food food = Food::fromSavedFood(savedFood, true);
    food.isForEdtingSavedFood = true;
    m_path.append(SetLogPageLink { .food = food, .vibrateOnAppear = false, .numPagesToPop = 1 });
}

void MainViewModel::savedFoodSelected(const QVariant &savedFood)
{
    if (savedFood.metaType() == QMetaType::fromType<SavedFood>())
        savedFoodSelected(savedFood.value<SavedFood>());
}

void MainViewModel::editSavedFood(const QVariant &savedFood)
{
    if (savedFood.metaType() == QMetaType::fromType<SavedFood>())
        editSavedFood(savedFood.value<SavedFood>());
}

QVariant MainViewModel::initialDataFor(const QVariant &food) const
{
    if (food.metaType() != QMetaType::fromType<Food>())
        return {};
    const std::optional<SetLogPageInitialData> data = queue().initialData(food.value<Food>().id);
    return data ? QVariant::fromValue(*data) : QVariant();
}

void MainViewModel::firstAppear()
{
    ForceUpdateChecker::fetchConfig();
    if (!ForceUpdateChecker::isUpToDate())
        setShowingUpdateAlert(true);
    Preferences::shared().migrateToAnalytics();
}

void MainViewModel::checkCalorieGoal()
{
    checkCalorieGoal(CalorieDaySources::fromStore(PersistenceController::shared()));
}

void MainViewModel::checkCalorieGoal(const CalorieDaySources &sources)
{
    Preferences &preferences = Preferences::shared();
    CalorieGoalCheck::run(sources, preferences.calorieGoal(), preferences);
}

void MainViewModel::openAppStorePage()
{
    const QString appId = AppSettings::value(QStringLiteral("appStoreId")).trimmed();
    // Only a numeric identifier makes a store address; anything else opens nothing.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(appId).hasMatch())
        return;
    UrlOpener::shared().openUrl(QUrl(QStringLiteral("https://apps.apple.com/app/id") + appId));
}

void MainViewModel::vibrateOnAppear()
{
    Haptics::shared().impact(Haptics::Light);
}
