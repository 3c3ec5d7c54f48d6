/*
 * Scrolls Qt Quick flickables from outside, through their class names and properties, and keeps no
 * state between calls. One path climbs from a control through its parents and shifts the
 * flickables on the way just far enough to uncover it. The other searches downward from an area,
 * picks the largest view that can move and shifts it by a line, a page or to an end. Vertical
 * moves on both paths end in setContentY, which holds them within verticalRange.
 */
#include "ui/Scrolling.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// The room kept around a control brought into view.
constexpr qreal kRevealMargin = 16;
// One step of Up or Down.
constexpr qreal kLineStep = 48;

// The match includes subclasses such as ListView. Null answers false here, but isPager does not
// check for it, so call this one first.
bool isFlickable(const QQuickItem *item)
{
    return item && item->inherits("QQuickFlickable");
}

// A pager (a list that snaps to one page at a time) moves by its current page, which its
// own owner sets; it is not scrolled here.
bool isPager(const QQuickItem *item)
{
    // 2 is ListView.StrictlyEnforceRange.
    return item->inherits("QQuickListView") && item->property("highlightRangeMode").toInt() == 2;
}

// How far down the flickable's own height its view reaches before the cover at the
// window's foot.
qreal viewHeight(const QQuickItem *flickable, qreal bottomCover)
{
    const qreal height = flickable->height();
    const QQuickWindow *window = flickable->window();
    if (!window || bottomCover <= 0)
        return height;
    const qreal bottom = flickable->mapToScene(QPointF(0, height)).y();
    const qreal hidden = bottom - (window->height() - bottomCover);
    // A flickable 700 high whose foot is at 760 in a window of 800 with a cover of 80 loses 760 -
    // 720 = 40, leaving 660. The floor of one line step keeps the result positive when the cover
    // hides everything.
    return std::max(kLineStep, height - std::max<qreal>(0, hidden));
}

struct Range
{
    qreal origin;
    qreal end; // the largest contentY
};

Range verticalRange(const QQuickItem *flickable)
{
    // Margins widen the range: originY 0, margins 10 and 20, contentHeight 1000 and height 600
    // give -10 to 420.
    const qreal origin = flickable->property("originY").toReal() - flickable->property("topMargin").toReal();
    const qreal end = flickable->property("originY").toReal() + flickable->property("contentHeight").toReal()
        + flickable->property("bottomMargin").toReal() - flickable->height();
    // Content shorter than the view would put end before origin, and std::clamp needs ordered
    // bounds; the range then shrinks to origin alone.
    return { origin, std::max(origin, end) };
}

void setContentY(QQuickItem *flickable, qreal y)
{
    const Range range = verticalRange(flickable);
    flickable->setProperty("contentY", std::clamp(y, range.origin, range.end));
}

// How far down from the flickable's top its view lies under the cover at the window's top.
qreal hiddenTop(const QQuickItem *flickable, qreal topCover)
{
    if (topCover <= 0)
        return 0;
    // A flickable starting at 40 under a cover of 100 has 60 hidden; one starting below the cover
    // has 0. The cap at half the height leaves room to place the item.
    return std::clamp(topCover - flickable->mapToScene(QPointF(0, 0)).y(), qreal(0), flickable->height() / 2);
}

void revealIn(QQuickItem *flickable, const QQuickItem *item, qreal bottomCover, qreal topCover)
{
    QQuickItem *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    // In the content item's coordinates the rectangle compares directly with contentY and does not
    // depend on the current scroll position.
    const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const qreal contentY = flickable->property("contentY").toReal();
    const qreal contentX = flickable->property("contentX").toReal();
    const qreal height = viewHeight(flickable, bottomCover);
    const qreal covered = hiddenTop(flickable, topCover);
    const qreal width = flickable->width();
    const qreal top = rect.top() - kRevealMargin - covered;
    const qreal bottom = rect.bottom() + kRevealMargin;
    if (flickable->property("contentHeight").toReal() > flickable->height()) {
        // With a view of 600 at contentY 0 and no covers, an item at 900 to 950 gives top 884 and
        // bottom 966, so contentY becomes min(884, 366) = 366. For an item taller than the view
        // top is the smaller, so its start is shown rather than its end.
        if (top < contentY)
            setContentY(flickable, top);
        else if (bottom > contentY + height)
            setContentY(flickable, std::min(top, bottom - height));
    }
    const qreal contentWidth = flickable->property("contentWidth").toReal();
    if (contentWidth > width) {
        const qreal left = rect.left() - kRevealMargin;
        const qreal right = rect.right() + kRevealMargin;
        const qreal originX = flickable->property("originX").toReal();
        const qreal endX = std::max(originX, originX + contentWidth - width);
        if (left < contentX)
            flickable->setProperty("contentX", std::clamp(left, originX, endX));
        else if (right > contentX + width)
            flickable->setProperty("contentX", std::clamp(std::min(left, right - width), originX, endX));
    }
}

void collectScrollers(QQuickItem *item, QList<QQuickItem *> &found)
{
    // A hidden item ends the search of its whole subtree.
    if (!item->isVisible())
        return;
    // Content must exceed the height by more than one unit, so a rounding difference does not
    // count as scrollable.
    if (isFlickable(item) && !isPager(item) && item->property("interactive").toBool()
        && item->property("contentHeight").toReal() > item->height() + 1)
        found.append(item);
    // The search goes on inside pagers and scrollers too, so a list on a pager's page is found
    // although the pager itself is left out.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectScrollers(child, found);
}

} // namespace

void Scrolling::reveal(QQuickItem *item, qreal bottomCover, qreal topCover)
{
    if (!item || !item->isVisible())
        return;
    // Nearest first matters: scrolling an inner view moves the item, and the next view out must
    // measure it where it ended up.
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (isFlickable(up) && !isPager(up))
            revealIn(up, item, bottomCover, topCover);
    }
}

bool Scrolling::scrollByKey(QQuickItem *area, int key, qreal bottomCover)
{
    if (!area)
        return false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        return false;
    }
    QList<QQuickItem *> scrollers;
    collectScrollers(area, scrollers);
    if (scrollers.isEmpty())
        return false;
    // The page's own scrolling view is the largest; a list inside it is smaller.
    QQuickItem *flickable = *std::max_element(
        scrollers.cbegin(), scrollers.cend(), [](const QQuickItem *a, const QQuickItem *b) {
            // On equal areas max_element keeps the first, and collectScrollers adds a parent
            // before its children, so the outer view wins.
            return a->width() * a->height() < b->width() * b->height();
        });
    const qreal contentY = flickable->property("contentY").toReal();
    // A page keeps one line step of overlap: a view of 600 moves by 552.
    const qreal page = std::max(kLineStep, viewHeight(flickable, bottomCover) - kLineStep);
    const Range range = verticalRange(flickable);
    switch (key) {
    case Qt::Key_Up:
        setContentY(flickable, contentY - kLineStep);
        break;
    case Qt::Key_Down:
        setContentY(flickable, contentY + kLineStep);
        break;
    case Qt::Key_PageUp:
        setContentY(flickable, contentY - page);
        break;
    case Qt::Key_PageDown:
        setContentY(flickable, contentY + page);
        break;
    case Qt::Key_Home:
        setContentY(flickable, range.origin);
        break;
    // The first switch let six keys through, so this is End.
    default:
        setContentY(flickable, range.end);
        break;
    }
    // True also when the view already stood at its limit and did not move; false is for other keys
    // or nothing to scroll.
    return true;
}
