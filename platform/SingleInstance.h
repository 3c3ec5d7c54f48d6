#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// Keeps one running app per data root, whatever runtime folder each launch was given: the
// first launch holds a lock on a file inside the data root and listens on a per-user local
// socket, whose path it writes into that file. A later launch with the same data root
// hands its arguments (deep links) to the app that holds the lock and ends; when it cannot
// reach that app, it ends without touching the data. A lock file that is there but cannot
// be locked (a folder, a symbolic link, a file that cannot be opened) keeps every launch
// out: none could tell whether another app holds the data. On a read-only mount the lock
// file is locked as it is (the store then refuses the data root, which it cannot write).
// A launch with another data root runs beside it. Each end talks only to a peer of the
// same user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataRoot, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        first, // this process holds the data root (and listens for hand-offs)
        handedOver, // another app holds it and took the messages
        inUse, // another app holds it and could not be reached
        cannotCheck, // the lock file cannot be used (lockProblem() says why) and no app answered
    };
    // Takes the data root for this process, or hands messages to the app that holds it.
    // An app that holds it but cannot be reached yet (starting, or ending) is waited for
    // for up to waitMs. On a file system that offers no lock, the socket alone decides,
    // as it does where no lock file can be made (a data root nobody may write).
    Claim claim(const QStringList &messages, int waitMs = 2000);
    // Hands messages to the app that holds the data root, without taking it when none
    // does; whether one took them.
    bool handOff(const QStringList &messages);
    bool isPrimary() const { return m_lockFd >= 0 || m_server != nullptr; }

    // Where this process listens once it holds the data root: $XDG_RUNTIME_DIR/<name>, or
    // a 0700 folder of our own in the temporary folder when there is no runtime folder.
    QString socketPath() const;
    // The file inside the data root whose lock the running app holds.
    QString lockPath() const;
    // What is wrong with the lock file after a claim that could not check it ("is a
    // folder", "is a symbolic link", ...); empty otherwise.
    QString lockProblem() const { return m_lockProblem; }

    // The socket name of the app that owns dataRoot: the same for every spelling of the
    // same folder, different for different folders.
    static QString nameForDataRoot(const QString &dataRoot);

    // The most a message batch may hold; a bigger one is dropped.
    static constexpr qint64 maxMessageBytes = 64 * 1024;

signals:
    void messagesReceived(const QStringList &messages);

private:
    enum class Lock {
        taken,
        held,
        unavailable, // no lock file can be made, or the file system offers no lock
        unusable, // there is one, but it cannot be locked
    };
    Lock tryLock();
    void listen();
    // The socket the app that holds the lock wrote into the lock file, if any.
    QString holderSocketPath() const;
    static bool send(const QString &path, const QStringList &messages);
    void accept();

    QString m_dataRoot;
    QString m_name;
    int m_lockFd = -1;
    QString m_lockProblem;
    QLocalServer *m_server = nullptr;
};
