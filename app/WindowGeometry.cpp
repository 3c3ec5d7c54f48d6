/*
 * Keeps the window's rectangle under one settings key; size and position are judged separately
 * when it is read back.
 */
#include "app/WindowGeometry.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>

namespace {
const QString geometryKey = QStringLiteral("window/geometry");
} // namespace

namespace WindowGeometry {

void restore(QQuickWindow &window, QSettings &settings)
{
    // A missing key gives an invalid rectangle, which leaves the window as it is.
    const QRect saved = settings.value(geometryKey).toRect();
    if (!saved.isValid())
        return;
    // A saved 300 by 200 with a minimum of 400 by 250 becomes 400 by 250.
    const QSize size = saved.size().expandedTo(window.minimumSize());
    bool onScreen = false;
    // Any overlap with one screen is enough to keep the position.
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(QRect(saved.topLeft(), size));
    window.resize(size);
    if (onScreen)
        window.setPosition(saved.topLeft());
}

void save(const QQuickWindow &window, QSettings &settings)
{
    if (window.width() <= 0 || window.height() <= 0)
        return;
    settings.setValue(geometryKey, QRect(window.position(), window.size()));
}

} // namespace WindowGeometry
