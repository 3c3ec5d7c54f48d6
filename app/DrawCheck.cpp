/*
 * Walks a window's item tree and reports, as lines of text, what is drawn badly: texts without
 * size or outside the window, controls that something covers, charts without a drawn bar. The walk
 * tests each shown item by its kind and appends findings to one shared list. Covering is judged by
 * a second descent from the window's content item, which visits items from topmost to bottommost
 * at one scene point. The single-point lookup descends in the same order but stops at the first
 * item that blocks. Nothing is kept between calls.
 */
#include "app/DrawCheck.h"

#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QColor>
#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace DrawCheck {
namespace {
using AccessibilityCheck::accessible;
using AccessibilityCheck::actedOn;
using AccessibilityCheck::isControl;
using AccessibilityCheck::where;

// A name made only of spaces counts as empty, so the item's own text is then tried; the result can
// still be empty.
QString accessibleName(QQuickItem *item)
{
    QString name = accessible(item, "name").toString().trimmed();
    if (name.isEmpty())
        name = item->property("text").toString().trimmed();
    return name;
}

// An item's opacity property does not include its parents', so the values are multiplied up to the
// root: 0.5 inside 0.5 gives 0.25, and one ancestor at 0 gives 0.
double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1.0;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// isVisible() already accounts for hidden ancestors but not for transparent ones, hence the second
// test.
bool shown(const QQuickItem *item)
{
    return item->isVisible() && effectiveOpacity(item) > 0.0;
}

// The part of the item's rectangle, in window coordinates, that its clipping ancestors
// let through.
QRectF visibleRect(const QQuickItem *item)
{
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Each clipping ancestor can only shrink the rectangle; one that does not overlap it leaves it
    // empty. The item's own clip plays no part, as it cuts only its children.
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up->clip())
            rect &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    return rect;
}

// The 5% slack lets a layer with a small margin still count: in a 400 x 800 window, 380 x 760 is
// enough. Only the size is compared, not the position.
bool coversWindow(const QQuickItem *item, const QQuickWindow *window)
{
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return rect.width() >= window->width() * 0.95 && rect.height() >= window->height() * 0.95;
}

// Whether the item stops a click or hides what lies under it: it takes the left button,
// has a tap handler that grabs on press, or is a rectangle filled mostly opaque.
bool blocks(QQuickItem *item)
{
    // A text only takes a press on a link; it hides nothing either.
    if (item->inherits("QQuickText"))
        return false;
    if (item->acceptedMouseButtons() & Qt::LeftButton)
        return true;
    // Pointer handlers are not items, so they are found among the QObject children and not through
    // childItems().
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool()
            && child->property("gesturePolicy").toInt() != 0 /* DragThreshold only watches */)
            return true;
    }
    if (item->inherits("QQuickRectangle")) {
        const QColor color = item->property("color").value<QColor>();
        // The property can arrive as a script value or as an object pointer, and each has its own
        // way of saying "no gradient". A rectangle with a gradient is not judged by its colour,
        // since the gradient is painted in its place.
        const QVariant gradient = item->property("gradient");
        const bool hasGradient = gradient.metaType() == QMetaType::fromType<QJSValue>()
            ? !gradient.value<QJSValue>().isUndefined() && !gradient.value<QJSValue>().isNull()
            : gradient.value<QObject *>() != nullptr;
        return !hasGradient && color.alphaF() >= 0.5;
    }
    return false;
}

// Follows the paint order backwards: children with z of 0 or more, then the item itself, then
// children with negative z, which are painted behind it. The first blocking item met is therefore
// the topmost. Keep this order in step with blockersAbove().
QQuickItem *topAt(QQuickItem *item, const QPointF &scenePoint)
{
    // Testing the item's own opacity is enough, because the descent from the root has already
    // turned back at a transparent ancestor.
    if (!item->isVisible() || item->opacity() <= 0.0)
        return nullptr;
    const QPointF local = item->mapFromScene(scenePoint);
    // Only a clipping item can rule out its whole subtree here; without clip, children may be
    // drawn outside their parent's rectangle and must still be visited.
    if (item->clip() && !QRectF(0, 0, item->width(), item->height()).contains(local))
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    // The sort must be stable: siblings with equal z are painted in list order, so the later one
    // lies on top. Children A, B, C with z 0, 1, 0 sort to A, C, B and are visited from the end as
    // B, C, A.
    std::stable_sort(children.begin(), children.end(),
        [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->z() < 0)
            continue;
        if (QQuickItem *found = topAt(*it, scenePoint))
            return found;
    }
    if (item->isEnabled() && item->contains(local) && blocks(item))
        return item;
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->z() >= 0)
            continue;
        if (QQuickItem *found = topAt(*it, scenePoint))
            return found;
    }
    return nullptr;
}

// A hit on a child of the control, such as its background, counts as the control. So does a hit on
// an ancestor, which is what the descent meets when the control itself does not block.
bool related(const QQuickItem *a, const QQuickItem *b)
{
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

// The items at the point, topmost first, that take a click or hide what lies under them,
// down to the first that belongs to target. Answers whether target was reached.
bool blockersAbove(
    QQuickItem *item, const QPointF &scenePoint, const QQuickItem *target, QList<QQuickItem *> &found)
{
    if (!item->isVisible() || item->opacity() <= 0.0)
        return false;
    const QPointF local = item->mapFromScene(scenePoint);
    if (item->clip() && !QRectF(0, 0, item->width(), item->height()).contains(local))
        return false;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
        [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    // True from a child ends the whole descent at once, so items further down are not added to
    // found.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if ((*it)->z() >= 0 && blockersAbove(*it, scenePoint, target, found))
            return true;
    if (item->isEnabled() && item->contains(local) && blocks(item)) {
        if (related(item, target))
            return true;
        // Added in the order met, so the first entry is the topmost cover.
        found.append(item);
    }
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if ((*it)->z() < 0 && blockersAbove(*it, scenePoint, target, found))
            return true;
    return false;
}

// Whether the control's scrolling view can still move it out from under cover.
bool scrollsClear(const QQuickItem *control, const QRectF &cover, const QPointF &centre)
{
    // The nearest interactive flickable decides alone; views further out are not asked.
    for (const QQuickItem *up = control->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable") || !up->property("interactive").toBool())
            continue;
        const qreal height = up->height();
        const qreal contentHeight = up->property("contentHeight").toReal();
        const qreal contentY = up->property("contentY").toReal();
        const qreal top = up->property("topMargin").toReal();
        const qreal bottom = up->property("bottomMargin").toReal();
        const qreal originY = up->property("originY").toReal();
        // A cover in the view's lower half (a bottom bar) is cleared by scrolling the
        // control up above it; one in the upper half by scrolling it down below it.
        const qreal viewCentre = up->mapToScene(QPointF(0, height / 2)).y();
        // Compares the scrolling left below with the distance needed, plus one pixel to get past
        // the edge. With a 600 high view, 1000 of content, contentY 300 and no margins or origin
        // offset, 100 is left; a bar with its top at 560 over a centre at 590 needs 31, so it
        // clears. At contentY 380 only 20 is left and it does not.
        if (cover.center().y() > viewCentre)
            return originY + contentHeight + bottom - height - contentY >= centre.y() - cover.top() + 1;
        // The same for a cover at the top, with the distance already scrolled from the start: a
        // cover ending at 50 over a centre at 30 needs 21.
        return contentY - originY + top >= cover.bottom() - centre.y() + 1;
    }
    return false;
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput")
        || item->inherits("QQuickTextEdit");
}

void checkText(QQuickItem *item, QQuickWindow *window, QStringList &found)
{
    if (item->property("text").toString().trimmed().isEmpty())
        return;
    const QRectF shownRect = visibleRect(item);
    // An empty visible rectangle means "scrolled away" only if the text has a size; one without
    // size must go on to be reported below.
    if (shownRect.isEmpty() && (item->width() > 0 && item->height() > 0))
        return; // scrolled out of its view
    const QString text = item->property("text").toString().simplified().left(40);
    // Plain texts and text inputs publish the size of their laid-out text under different property
    // names.
    const QVariant paintedWidth
        = item->property(item->inherits("QQuickText") ? "paintedWidth" : "contentWidth");
    const QVariant paintedHeight
        = item->property(item->inherits("QQuickText") ? "paintedHeight" : "contentHeight");
    if (item->width() <= 0 || item->height() <= 0 || paintedWidth.toReal() <= 0
        || paintedHeight.toReal() <= 0) {
        found.append(QStringLiteral("the text \"%1\" (%2) is drawn %3 x %4")
                         .arg(text, where(item))
                         .arg(qMin(item->width(), paintedWidth.toReal()))
                         .arg(qMin(item->height(), paintedHeight.toReal())));
        return;
    }
    const QRectF windowRect(0, 0, window->width(), window->height());
    // The one pixel of slack keeps rounding from being reported: a text starting at x = -0.5
    // passes. The clipped rectangle is tested, so a part cut off by a view does not count.
    if (!windowRect.adjusted(-1, -1, 1, 1).contains(shownRect))
        found.append(QStringLiteral("the text \"%1\" (%2) lies outside the window at %3,%4 %5 x %6")
                         .arg(text, where(item))
                         .arg(shownRect.x())
                         .arg(shownRect.y())
                         .arg(shownRect.width())
                         .arg(shownRect.height()));
}

// Works on the control's centre only. The tests run from cheap to costly, and the size test must
// come before the centre is used.
void checkControl(QQuickItem *item, QQuickWindow *window, QStringList &found)
{
    if (accessible(item, "ignored").toBool())
        return;
    const QString name = accessibleName(item);
    if (name.isEmpty())
        return; // the accessibility check reports it
    if (item->width() <= 0 || item->height() <= 0) {
        found.append(QStringLiteral("the control \"%1\" (%2) has no size").arg(name, where(item)));
        return;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // This comes before the window test so that a control scrolled out of its view is skipped, not
    // reported as outside the window.
    if (!visibleRect(item).contains(centre))
        return; // scrolled out of its view
    if (!QRectF(0, 0, window->width(), window->height()).contains(centre)) {
        found.append(
            QStringLiteral("the control \"%1\" (%2) lies outside the window").arg(name, where(item)));
        return;
    }
    QList<QQuickItem *> above;
    // The return value is not needed: an empty list already means that nothing lies over the
    // control at this point.
    blockersAbove(window->contentItem(), centre, item, above);
    if (above.isEmpty())
        return;
    // Under a layer over the whole window (a popup's backdrop, a sheet): not on show.
    for (const QQuickItem *layer : std::as_const(above))
        if (coversWindow(layer, window))
            return;
    // Only the topmost cover is tested against scrolling and named in the finding.
    QQuickItem *cover = above.constFirst();
    if (scrollsClear(item, cover->mapRectToScene(QRectF(0, 0, cover->width(), cover->height())), centre))
        return;
    found.append(QStringLiteral("the control \"%1\" (%2) is covered at its centre by %3")
                     .arg(name, where(item), where(cover)));
}

// Hidden or fully transparent subtrees are left out, so a chart whose bars are all hidden counts
// as having none.
void collectBars(QQuickItem *item, QList<QQuickItem *> &bars)
{
    if (!shown(item))
        return;
    if (item->objectName() == QLatin1String("chartBar"))
        bars.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectBars(child, bars);
}

// A bar chart says what it stands for in `chartTotal` (the day's steps over the week's
// bars): a figure above zero with every bar flat is a chart that does not show its data.
void checkChart(QQuickItem *item, QStringList &found)
{
    const QVariant total = item->property("chartTotal");
    // Items without the property give an invalid value and leave here, which lets walk() call this
    // for every item it shows.
    if (!total.isValid() || total.toDouble() <= 0)
        return;
    QList<QQuickItem *> bars;
    collectBars(item, bars);
    // Bars under one pixel count as flat. any_of is false for an empty list, so a chart without
    // bars is reported too.
    const bool drawn
        = std::any_of(bars.cbegin(), bars.cend(), [](const QQuickItem *bar) { return bar->height() >= 1; });
    if (!drawn)
        found.append(QStringLiteral("the chart (%1) stands for %2 but draws %3")
                         .arg(where(item))
                         .arg(total.toDouble())
                         .arg(bars.isEmpty() ? QStringLiteral("no bar") : QStringLiteral("every bar flat")));
}

void walk(QQuickItem *item, QQuickWindow *window, QStringList &found)
{
    // Turning back here also skips the children, which cannot be seen when their parent is hidden
    // or transparent.
    if (!shown(item))
        return;
    checkChart(item, found);
    if (isText(item))
        checkText(item, window, found);
    // Independent of the text test above: an editable text field can be checked both as a text and
    // as a control.
    if (item->isEnabled() && (isControl(item) || actedOn(accessible(item, "role").toInt())))
        checkControl(item, window, found);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        walk(child, window, found);
}
} // namespace

QQuickItem *itemAt(QQuickWindow *window, const QPointF &point)
{
    return window ? topAt(window->contentItem(), point) : nullptr;
}

QStringList problems(QQuickWindow *window)
{
    QStringList found;
    if (window)
        walk(window->contentItem(), window, found);
    return found;
}

} // namespace DrawCheck
