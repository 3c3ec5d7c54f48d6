/*
 * Swaps a still picture in for the camera for as long as one object lives, and can paint a picture
 * to use for it. The constructor saves the services' permission and device factory before
 * replacing them, and the destructor puts them back.
 */
#include "capture/StillImageCamera.h"

#include "capture/CaptureServices.h"
#include "capture/MediaModule.h"
#include "capture/media/CaptureDevice.h"

#include <QPainter>

ScopedStillCamera::ScopedStillCamera(CaptureServices &services, QImage picture)
    : m_services(services)
    , m_previousPermission(services.permission)
    , m_previousDevice(services.makeDevice)
{
    // Points into this object, so the services must outlive it and get the old pointer back.
    // Nested instances have to end in reverse order, or an outer one's pointer would be restored
    // after its death.
    services.permission = &m_permission;
    services.makeDevice = [picture]() -> std::unique_ptr<CaptureDevice> {
        if (MediaBackend *media = MediaModule::backend())
            return media->makeStillCamera(picture);
        return nullptr;
    };
}

ScopedStillCamera::~ScopedStillCamera()
{
    m_services.permission = m_previousPermission;
    m_services.makeDevice = m_previousDevice;
}

QImage ScopedStillCamera::samplePicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient table(0, 0, 0, size.height());
    table.setColorAt(0, QColor(150, 110, 80));
    table.setColorAt(1, QColor(95, 65, 45));
    p.fillRect(image.rect(), table);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // Shapes scale with the shorter side: 400 x 300 gives a centre of (200, 150) and r = 108.
    // Later shapes cover earlier ones, so the drawing order matters.
    const qreal r = std::min(size.width(), size.height()) * 0.36;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 240));
    p.drawEllipse(centre, r, r);
    p.setBrush(QColor(225, 225, 218));
    p.drawEllipse(centre, r * 0.75, r * 0.75);
    p.setBrush(QColor(226, 162, 59));
    p.drawEllipse(centre + QPointF(-r * 0.25, -r * 0.1), r * 0.22, r * 0.18);
    p.setBrush(QColor(107, 168, 79));
    p.drawEllipse(centre + QPointF(r * 0.25, -r * 0.15), r * 0.2, r * 0.2);
    p.setBrush(QColor(200, 85, 61));
    p.drawRoundedRect(QRectF(centre + QPointF(-r * 0.3, r * 0.15), QSizeF(r * 0.6, r * 0.22)), 12, 12);
    return image;
}
