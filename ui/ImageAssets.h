#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ImageAssetsAttached;

// Finds an image asset by its name ("WifiError", "Lighting") among the assets/ folders
// of the app's QML modules, so views can name pictures as the designs do. Several
// modules carry a picture of the same name drawn for their own pages (the food page's
// filled "BookmarkIcon" is not the capture popup's outline), so a name is looked up
// first in the module of the QML file that asks, then in the modules of the files that
// file was created from, and only then in the other modules. In QML:
// `source: ImageAssets.url("BookmarkIcon")`.
class ImageAssets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ImageAssets only looks up pictures: call ImageAssets.url(name).")
    QML_ATTACHED(ImageAssetsAttached)

public:
    explicit ImageAssets(QObject *parent = nullptr);

    // qrc URL of the asset (an .svg or .png file of that base name); empty if none. The
    // modules named in preferred (folder names under qrc:/qt/qml/Brivo, "Food") are
    // searched first, in their order; the rest follow in name order.
    static QUrl find(const QString &name, const QStringList &preferred = {});
    // The same, preferring the modules object's QML was written in (nearest first).
    static QUrl find(const QString &name, const QObject *object);

    // The modules of the QML files that built object: the file that declares it, then
    // the file that created that one, and so on outwards.
    static QStringList modulesOf(const QObject *object);
    // The module a QML file belongs to ("Food" for qrc:/qt/qml/Brivo/Food/SetLogPage.qml);
    // empty for a file outside the app's modules.
    static QString moduleOf(const QUrl &file);

    static ImageAssetsAttached *qmlAttachedProperties(QObject *object);
};

// What `ImageAssets.url(name)` calls: the lookup on behalf of the object whose binding or
// function asks.
class ImageAssetsAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ImageAssetsAttached(QObject *owner);

    Q_INVOKABLE QUrl url(const QString &name) const;
};
