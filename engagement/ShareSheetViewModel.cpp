#include "engagement/ShareSheetViewModel.h"

#include "engagement/ServingQuantityText.h"
#include "platform/AnalyticsClient.h"
#include "store/FoodImageUtil.h"

#include <QFileInfo>
#include <QtDebug>

namespace {

std::optional<int> optionalInt(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

FoodPreview FoodPreview::fromMap(const QVariantMap &map)
{
    FoodPreview preview;
    preview.name = map.value(QStringLiteral("name")).toString();
    const QVariant image = map.value(QStringLiteral("image"));
    if (image.isValid() && !image.isNull() && !image.toString().isEmpty())
        preview.image = image.toString();
    preview.calories = map.value(QStringLiteral("calories")).toInt();
    preview.carbs = map.value(QStringLiteral("carbs")).toInt();
    preview.protein = map.value(QStringLiteral("protein")).toInt();
    preview.fat = map.value(QStringLiteral("fat")).toInt();
    preview.quantity = map.value(QStringLiteral("quantity"), 1.0).toDouble();
    preview.healthScore = optionalInt(map.value(QStringLiteral("healthScore")));
    return preview;
}

ShareSheetViewModel::ShareSheetViewModel(QObject *parent)
    : QObject(parent)
{
}

ShareSheetViewModel::~ShareSheetViewModel() = default;

void ShareSheetViewModel::setPreview(const QVariantMap &preview)
{
    m_previewMap = preview;
    m_preview = FoodPreview::fromMap(preview);
    emit previewChanged();
}

void ShareSheetViewModel::setDesktop(ShareDesktop *desktop)
{
    if (desktop == m_desktop)
        return;
    m_desktop = desktop;
    emit desktopChanged();
}

QUrl ShareSheetViewModel::photoUrl() const
{
    const QString path = FoodImageUtil::imageFilePath(m_preview.image);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return QUrl::fromLocalFile(path);
}

QString ShareSheetViewModel::servingsText() const
{
    if (m_preview.quantity == 1.0)
        return {};
    return QStringLiteral("x") + servingQuantityText(m_preview.quantity);
}

QVariantList ShareSheetViewModel::platforms() const
{
    QVariantList list;
    for (const auto &platform : m_platforms)
        list.append(QVariantMap { { QStringLiteral("id"), platform->id() },
            { QStringLiteral("name"), platform->name() }, { QStringLiteral("icon"), platform->icon() } });
    return list;
}

void ShareSheetViewModel::loadPlatforms()
{
    m_platforms.clear();
    m_unavailable.clear();
    if (m_desktop) {
        for (auto &platform : ShareablePlatformUtility::allPlatforms()) {
            QString whyNot;
            if (platform->isAvailable(*m_desktop, &whyNot))
                m_platforms.push_back(std::move(platform));
            else
                m_unavailable.append(whyNot);
        }
    }
    QStringList names;
    for (const auto &platform : m_platforms)
        names.append(platform->name());
    qInfo().noquote() << QStringLiteral("Share targets: ") + names.join(QStringLiteral(", "));
    emit platformsChanged();
}

bool ShareSheetViewModel::share(const QString &platformId, const QImage &card)
{
    ShareablePlatform *target = nullptr;
    for (const auto &platform : m_platforms)
        if (platform->id() == platformId)
            target = platform.get();
    if (!target || !m_desktop) {
        setMessage(QStringLiteral("This way of sharing is not available."));
        return false;
    }
    if (card.isNull() || card.width() != CardWidth || card.height() != CardHeight) {
        renderFailed();
        return false;
    }
    const ShareOutcome outcome = target->share(card, *m_desktop);
    setMessage(outcome.message);
    if (!outcome.shared)
        return false;
    if (AnalyticsClient *analytics = m_desktop->analytics())
        analytics->track(QStringLiteral("food_shared"), { { QStringLiteral("platform"), target->id() } });
    emit shared(target->id(), outcome.message);
    emit closeRequested();
    return true;
}

void ShareSheetViewModel::renderFailed()
{
    setMessage(QStringLiteral("The card could not be drawn. Nothing was shared; please try again."));
}

void ShareSheetViewModel::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}
