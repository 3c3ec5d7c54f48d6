#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// Keeps one running app per user and data root: the first launch listens on a per-user
// local socket named after its data root; a later launch with the same data root hands
// its arguments (deep links) to it and ends, while one with another data root runs
// beside it. Only connections from the same user are accepted.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // name: the socket's file name, in the user's runtime folder.
    explicit SingleInstance(const QString &name = QStringLiteral("brivo"), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first (it now listens); false when another one runs
    // and took messages, or when no socket could be made (then the app runs on alone).
    bool claim(const QStringList &messages);
    // Hands messages to the app that listens, without listening if none does; whether
    // one took them.
    bool handOff(const QStringList &messages) { return send(messages); }
    bool isPrimary() const { return m_server != nullptr; }

    // The socket's full path: $XDG_RUNTIME_DIR/<name>, or a 0700 folder of our own in the
    // temporary folder when there is no runtime folder.
    QString socketPath() const;

    // The socket name of the app that owns dataRoot: the same for every spelling of the
    // same folder, different for different folders.
    static QString nameForDataRoot(const QString &dataRoot);

    // The most a message batch may hold; a bigger one is dropped.
    static constexpr qint64 maxMessageBytes = 64 * 1024;

signals:
    void messagesReceived(const QStringList &messages);

private:
    bool send(const QStringList &messages);
    void accept();

    QString m_name;
    QLocalServer *m_server = nullptr;
};
