#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// Opens web pages, mail drafts and other apps' URLs with the desktop's handler. Every
// request is recorded and announced first, so tests observe what the app asked to open;
// they install a RecordingUrlOpener (which never launches anything) with
// Shared<UrlOpener>::set().
class UrlOpener : public QObject
{
    Q_OBJECT

public:
    explicit UrlOpener(QObject *parent = nullptr);

    static UrlOpener &shared();

    // False when the URL is not absolute or no handler took it.
    Q_INVOKABLE bool openUrl(const QUrl &url);

    QList<QUrl> requestedUrls() const { return m_requested; }

signals:
    void urlRequested(const QUrl &url);

protected:
    // Hands the URL to the desktop (QDesktopServices).
    virtual bool launch(const QUrl &url);

private:
    QList<QUrl> m_requested;
};

// Records requests and reports them handled without launching anything.
class RecordingUrlOpener : public UrlOpener
{
    Q_OBJECT

public:
    using UrlOpener::UrlOpener;
    // What launch() answers (a desktop may have no handler for a scheme).
    void setHandled(bool handled) { m_handled = handled; }

protected:
    bool launch(const QUrl &) override { return m_handled; }

private:
    bool m_handled = true;
};

// Makes QML's UrlOpener the shared instance. (Qt 6.4 would construct a fresh object for a
// default-constructible singleton type instead of calling its create().)
struct UrlOpenerForeign
{
    Q_GADGET
    QML_FOREIGN(UrlOpener)
    QML_NAMED_ELEMENT(UrlOpener)
    QML_SINGLETON

public:
    static UrlOpener *create(QQmlEngine *, QJSEngine *);
};
