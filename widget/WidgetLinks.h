#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The links the widgets open in the app, and how the app is started with one.
namespace WidgetLinks {
inline QUrl logCalories()
{
    return QUrl(QStringLiteral("brivowidget://generalinfowidget/logcalories"));
}
inline QUrl scanFood()
{
    return QUrl(QStringLiteral("brivowidget://generalinfowidget/scanfood"));
}
inline QUrl scanBarcode()
{
    return QUrl(QStringLiteral("brivowidget://generalinfowidget/scanbarcode"));
}

// Opens the app, with the link when one is given (an empty URL just brings the app
// forward). Returns false when nothing could be started.
using Launcher = std::function<bool(const QUrl &link)>;

// Starts the app program beside this one (or "brivo" on the PATH) with the link as its
// only argument; a running app takes it over through its single-instance hand-off.
// Without a program the desktop's handler of brivowidget:// links is asked.
bool launchApp(const QUrl &link);
// The app program launchApp starts; empty when none is found.
QString appProgram();
} // namespace WidgetLinks
