#pragma once

class QQuickWindow;
class QSettings;

// The window's last size and position, kept per user in the app's settings, so the app
// opens where the user left it; a remembered place that is now off every screen, or
// smaller than the window allows, is not used.
namespace WindowGeometry {
void restore(QQuickWindow &window, QSettings &settings);
void save(const QQuickWindow &window, QSettings &settings);
} // namespace WindowGeometry
