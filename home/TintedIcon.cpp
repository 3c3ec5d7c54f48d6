/*
 * Draws a named image as a flat silhouette in one colour, rendered afresh on each paint at the
 * window's pixel density. The setters store a changed value, notify QML and schedule a repaint.
 * paint() then builds the tinted picture in an off-screen image and hands it to the item's
 * painter.
 */
#include "home/TintedIcon.h"

#include "ui/ImageAssets.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

TintedIcon::TintedIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TintedIcon::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
    update();
}

void TintedIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit changed();
    update();
}

void TintedIcon::paint(QPainter *painter)
{
    const QUrl url = ImageAssets::find(m_name, this);
    if (url.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const QString path = QLatin1Char(':') + url.path();
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * ratio).toSize();
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        if (path.endsWith(QLatin1String(".svg"))) {
            QSvgRenderer svg(path);
            // A 24 by 24 drawing in 60 by 40 pixels becomes 40 by 40, and the leftover width puts
            // it 10 pixels in from the left.
            QSizeF fitted = QSizeF(svg.defaultSize()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
            svg.render(&p,
                QRectF(
                    QPointF((pixels.width() - fitted.width()) / 2, (pixels.height() - fitted.height()) / 2),
                    fitted));
        } else {
            const QImage image(path);
            const QImage fitted = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(
                QPointF((pixels.width() - fitted.width()) / 2, (pixels.height() - fitted.height()) / 2),
                fitted);
        }
        // Keeps the coverage already drawn and swaps only the colour, which is why the image had
        // to start out transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), m_color);
    }
    shape.setDevicePixelRatio(ratio);
    painter->drawImage(QPointF(0, 0), shape);
}
