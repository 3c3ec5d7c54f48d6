#pragma once

#include <QString>

class QLocalServer;
class QLocalSocket;
class QObject;

// The per-user local sockets between the app's own processes (a second launch handing
// over its links, the app asking the widget to reload): they live in a folder only this
// user may enter, and each end talks only to a peer of the same user.
namespace LocalSockets {
// Path of the socket called name in the private folder (XDG_RUNTIME_DIR, else a 0700
// folder in the temporary folder); empty when no such folder can be had.
QString privatePath(const QString &name);
// A server on path for this user only, replacing a socket file nobody answers on (left
// by a crashed run); nullptr when it cannot listen.
QLocalServer *listenPrivately(const QString &path, QObject *parent);
// True when the process at the other end runs as this user.
bool peerIsSameUser(const QLocalSocket *socket);
// A short key of the data root folder, for the names of the sockets that belong to it:
// the same for every spelling of the same folder, different for different folders.
QString dataRootKey(const QString &dataRoot);
} // namespace LocalSockets
