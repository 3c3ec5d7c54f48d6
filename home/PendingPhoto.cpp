/*
 * Paints a pending food's photo, looking it up in the queue by id at each paint instead of keeping
 * a copy; a new queue or id asks for a repaint.
 */
#include "home/PendingPhoto.h"

#include "backend/PendingLogsViewModel.h"

#include <QPainter>

PendingPhoto::PendingPhoto(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PendingPhoto::setPendingLogs(PendingLogsViewModel *queue)
{
    if (m_pendingLogs == queue)
        return;
    m_pendingLogs = queue;
    emit sourceChanged();
    update();
}

void PendingPhoto::setItemId(const QString &id)
{
    if (m_itemId == id)
        return;
    m_itemId = id;
    emit sourceChanged();
    update();
}

void PendingPhoto::paint(QPainter *painter)
{
    if (!m_pendingLogs)
        return;
    const PendingFoodItem *item = m_pendingLogs->food(QUuid::fromString(m_itemId));
    // Also guards the divisions below against an image without a size.
    if (!item || item->image.isNull())
        return;
    const QSizeF target = size();
    const QSizeF source = item->image.size();
    // Scale to fill: the larger of the two ratios, cropping what overflows.
    const qreal scale = qMax(target.width() / source.width(), target.height() / source.height());
    // The visible part in image pixels. A 400x200 photo in a 100x100 item has ratios 0.25 and 0.5,
    // so the scale is 0.5, the part is 200x200 and the crop starts at x 100.
    const QSizeF shown = target / scale;
    const QRectF crop((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2,
        shown.width(), shown.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), target), item->image, crop);
}
