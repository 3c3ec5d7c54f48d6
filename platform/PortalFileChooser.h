#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QDBusConnection;
class QDBusPendingCallWatcher;
class QWindow;
class PortalResponses;

// What a file chooser is asked for: a file to open, or a name to save to.
struct FileChooserRequest
{
    QString title;
    bool saveMode = false;
    // The accepting button's text ("Open", "Save"); the desktop's own when empty.
    QString acceptLabel;
    // Globs such as "*.png", and what they let through in words ("PNG pictures").
    QStringList nameFilters;
    QString filterLabel;
    // The name offered when saving.
    QString fileName;
    // Where the chooser opens; the desktop decides when empty.
    QString folder;

    // From the map a view hands over: title, saveMode, acceptLabel, nameFilters,
    // filterLabel, fileName and currentFolder (a local folder's url).
    static FileChooserRequest fromMap(const QVariantMap &map);
};

// The desktop's own file chooser where the desktop offers one: the FileChooser of the
// desktop portal on the session bus (org.freedesktop.portal.FileChooser), the dialog of
// the user's desktop with its bookmarks, recent files and sandbox access. Each request
// gets a number and ends with one signal carrying it: chosen, cancelled (the user closed
// the dialog: nothing is to happen), or unavailable (no portal with a file chooser on the
// bus, or the portal failed: the caller offers the app's own chooser instead). Nothing
// touches the bus before the first request; whether the portal is there is asked of the
// bus (its introspection of the portal object) until it has answered once.
class PortalFileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the chooser")

public:
    static const QString service;
    static const QString objectPath;
    static const QString interface;
    static const QString requestInterface;

    explicit PortalFileChooser(QObject *parent = nullptr);
    ~PortalFileChooser() override;

    // Asks on that bus instead of the session bus (a test's bus of its own).
    void setBus(const QDBusConnection &bus);

    // Opens the desktop's chooser for the request, as a dialog of window where the
    // desktop can tell it (X11). The answer comes later, by signal.
    int ask(const FileChooserRequest &request, QWindow *window = nullptr);
    Q_INVOKABLE int ask(const QVariantMap &request, QObject *window);
    // The request is no longer wanted (its view went away): its dialog is closed and no
    // signal comes for it.
    Q_INVOKABLE void withdraw(int request);

signals:
    void chosen(int request, const QUrl &file);
    void cancelled(int request);
    void unavailable(int request, const QString &reason);

private:
    struct Pending
    {
        FileChooserRequest request;
        QString parentWindow;
        // The request object the answer comes from, once known.
        QString handle;
    };

    void checkThenSend(int id);
    void send(int id);
    void onCallFinished(int id, QDBusPendingCallWatcher *call);
    void watch(const QString &handle);
    void unwatch(const QString &handle);
    void fail(int id, const QString &reason);
    void onResponse(const QString &handle, uint response, const QVariantMap &results);

    // The bus handed in; none: the session bus.
    std::unique_ptr<QDBusConnection> m_bus;
    // Takes the portal's answers off the bus.
    std::unique_ptr<PortalResponses> m_responses;
    // Whether the bus has said the portal has a file chooser (true once it has; asked
    // again after a failure).
    bool m_portalKnown = false;
    int m_lastId = 0;
    QHash<int, Pending> m_pending;
};
