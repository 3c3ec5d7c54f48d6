.pragma library

// The view (a pager or the week strip) that scrolls item sideways: its nearest ancestor that
// flicks, or null.
function viewOf(item) {
    let view = item
    while (view && !view.hasOwnProperty("flicking"))
        view = view.parent
    return view
}

// Whether the view rests on a whole page: not moving, and not between two pages. A press on a
// view that still moves only stops it, as a user's would, so a test clicks once this holds.
function atRest(view) {
    if (view.moving || view.flicking || view.dragging)
        return false
    const offset = view.contentX - view.originX
    return Math.abs(offset - Math.round(offset / view.width) * view.width) < 0.5
}
