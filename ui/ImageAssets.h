#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Finds an image asset by its name ("WifiError", "Lighting") among the assets/ folders
// of the app's QML modules, so views can name pictures as the designs do.
class ImageAssets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ImageAssets(QObject *parent = nullptr);

    // qrc URL of the asset (an .svg or .png file of that base name); empty if none.
    static QUrl find(const QString &name);

    Q_INVOKABLE QUrl url(const QString &name) const { return find(name); }
};
