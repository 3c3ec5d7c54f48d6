/*
 * Backs the share sheet: it holds the meal for the card, the targets that work on this desktop and
 * the state of the current share. loadPlatforms() must run after a desktop is set, because share()
 * and saveTo() look targets up by id in the list it builds. A share either ends at once in
 * finish(), or parks the card and target id until saveTo() or cancelSave(). Both paths report
 * through the message property, and only finish() emits shared and closeRequested.
 */
#include "engagement/ShareSheetViewModel.h"

#include "engagement/ServingQuantityText.h"
#include "platform/AnalyticsClient.h"
#include "store/FoodImageUtil.h"

#include <QFileInfo>
#include <QtDebug>

namespace {

// Text is accepted when it parses as a whole number: "72" gives 72, while "good" gives no value
// rather than 0.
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
    // An empty string is stored as no image, so a set image is never empty text.
    if (image.isValid() && !image.isNull() && !image.toString().isEmpty())
        preview.image = image.toString();
    preview.calories = map.value(QStringLiteral("calories")).toInt();
    preview.carbs = map.value(QStringLiteral("carbs")).toInt();
    preview.protein = map.value(QStringLiteral("protein")).toInt();
    preview.fat = map.value(QStringLiteral("fat")).toInt();
    // A missing quantity counts as one serving, which makes servingsText() empty.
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

// The desktop is not owned, and setting it does not rebuild the target list.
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
    // The file is looked up on each read, so a path whose file is gone gives an empty URL instead
    // of a broken picture.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return QUrl::fromLocalFile(path);
}

QString ShareSheetViewModel::servingsText() const
{
    // Exact comparison: 1.0 shows nothing, 0.5 gives "x½", 2.5 gives "x2.5" and 2.75 gives "x2".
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
    // This destroys the old targets, so pointers from target() must not be kept across a reload; a
    // waiting save therefore remembers the id instead.
    m_platforms.clear();
    m_unavailable.clear();
    if (m_desktop) {
        for (auto &platform : ShareablePlatformUtility::allPlatforms()) {
            QString whyNot;
            // Usable targets are moved out of the temporary list; the others are destroyed with it
            // after the loop, leaving only their reason.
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

ShareablePlatform *ShareSheetViewModel::target(const QString &platformId) const
{
    for (const auto &platform : m_platforms)
        if (platform->id() == platformId)
            return platform.get();
    return nullptr;
}

bool ShareSheetViewModel::share(const QString &platformId, const QImage &card)
{
    // A new attempt drops a card still waiting for a file, even if the attempt then fails.
    clearPending();
    ShareablePlatform *chosen = target(platformId);
    if (!chosen || !m_desktop) {
        setMessage(QStringLiteral("This way of sharing is not available."));
        return false;
    }
    if (card.isNull() || card.width() != CardWidth || card.height() != CardHeight) {
        renderFailed();
        return false;
    }
    if (chosen->savesToChosenFile()) {
        // The pending state is complete before fileRequested goes out, so a handler may call
        // saveTo() directly. The false returned below means "not shared yet", not a failure.
        m_pendingTarget = chosen->id();
        m_pendingCard = card;
        setMessage({});
        emit choosingFileChanged();
        emit fileRequested(
            NativeShare::suggestedFileName(m_preview.name), QUrl::fromLocalFile(m_desktop->picturesFolder()));
        return false;
    }
    return finish(*chosen, chosen->share(card, *m_desktop));
}

bool ShareSheetViewModel::saveTo(const QUrl &file)
{
    ShareablePlatform *chosen = target(m_pendingTarget);
    // The target and card are taken first because clearPending() empties both. With nothing
    // waiting, the empty id finds no target.
    const QImage card = m_pendingCard;
    clearPending();
    if (!chosen || !m_desktop) {
        setMessage(QStringLiteral("This way of sharing is not available."));
        return false;
    }
    if (!file.isLocalFile()) {
        setMessage(QStringLiteral("The card can only be saved to a folder on this computer."));
        return false;
    }
    return finish(*chosen, chosen->shareToFile(card, file.toLocalFile(), *m_desktop));
}

void ShareSheetViewModel::cancelSave()
{
    // Without a waiting card the message of an earlier share stays as it is.
    if (m_pendingTarget.isEmpty())
        return;
    clearPending();
    setMessage(QStringLiteral("The card was not saved."));
}

// Callers have already checked m_desktop, which is used here unchecked. An empty message on
// success clears the previous line.
bool ShareSheetViewModel::finish(ShareablePlatform &chosen, const ShareOutcome &outcome)
{
    setMessage(outcome.message);
    if (!outcome.shared)
        return false;
    if (AnalyticsClient *analytics = m_desktop->analytics())
        analytics->track(QStringLiteral("food_shared"), { { QStringLiteral("platform"), chosen.id() } });
    emit shared(chosen.id(), outcome.message);
    emit closeRequested();
    return true;
}

void ShareSheetViewModel::clearPending()
{
    // Read before the fields are emptied, so the signal is sent only when a choice really ended.
    const bool was = choosingFile();
    m_pendingTarget.clear();
    m_pendingCard = QImage();
    if (was)
        emit choosingFileChanged();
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
