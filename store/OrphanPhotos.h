#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>

class AsyncWork;

// Photo files no food or saved food names. A food's photo is written before its row, so a
// quit (or a refused write) between the two leaves a file nothing shows and nothing would
// ever remove; the next start removes such files.
class OrphanPhotos
{
public:
    OrphanPhotos() = delete;

    // Removes from folder the files named as photos are named ("<food id>.png") that were
    // last written before writtenBefore and that no row of the store at storePath names
    // (a food's or a saved food's photo), and the photo writer's own unfinished files of
    // that time (".<food id>.png.<random>.tmp", left by a kill while it wrote). A file
    // written since (a photo whose row is still to come) and every other file stay; no
    // photo is removed when the store cannot be read. Gives the names removed.
    static QStringList remove(
        const QString &storePath, const QString &folder, const QDateTime &writtenBefore);

    // The same on a thread of work's, reading on a connection of its own.
    static QFuture<QStringList> removeInBackground(
        AsyncWork &work, const QString &storePath, const QString &folder, const QDateTime &writtenBefore);
};
