#include "ui/Unloading.h"

void Unloading::hide(QQuickItem *item)
{
    if (!item)
        return;
    // Outermost first: everything in it is told hidden once, with it; the items inside are
    // then hidden themselves, unseen, so none shows when what holds it goes.
    item->setVisible(false);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        hide(child);
}
