#include "ui/Unloading.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

void hideTree(QQuickItem *item);

// A popup's items stand apart from what declares it (the window's overlay holds them while
// it is open, nothing while it is closed): all of them, from the one that holds them.
void hidePopup(QObject *popup)
{
    auto *content = popup->property("contentItem").value<QQuickItem *>();
    if (content && content->parentItem() && content->parentItem()->inherits("QQuickPopupItem")) {
        hideTree(content->parentItem());
        return;
    }
    if (content)
        hideTree(content);
    if (auto *background = popup->property("background").value<QQuickItem *>())
        hideTree(background);
}

void hideTree(QQuickItem *item)
{
    // Outermost first: everything in it is told hidden once, with it; the items inside are
    // then hidden themselves, unseen, so none shows when what holds it goes.
    item->setVisible(false);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        hideTree(child);
    // The popups declared in it.
    const QObjectList objects = item->children();
    for (QObject *object : objects) {
        if (object->inherits("QQuickPopup"))
            hidePopup(object);
    }
}

// Sees every object the event loop is about to destroy, before it goes.
class DeletionWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete) {
            if (watched->isQuickItemType())
                hideTree(static_cast<QQuickItem *>(watched));
            else if (watched->inherits("QQuickPopup"))
                hidePopup(watched);
        }
        return false;
    }
};

void watchDeletions()
{
    Unloading::watch();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchDeletions)

void Unloading::hide(QQuickItem *item)
{
    if (item)
        hideTree(item);
}

void Unloading::watch()
{
    static QPointer<QObject> watching;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || watching)
        return;
    watching = new DeletionWatch(app);
    app->installEventFilter(watching);
}
