.pragma library

// Home's header (the banner and the streak chip) holds exactly one Tab stop, the streak
// chip: the first Tab on the page reaches it and the next one the week strip's selected
// day (the rule is written at the header in HomePage.qml). Every test that tabs from the
// chip into the strip checks it first, so a control added to the header is named as what
// broke the keyboard's way into the strip, not found as a Tab that landed elsewhere.

function itemNamed(item, name) {
    if (item.objectName === name)
        return item
    for (let i = 0; i < item.children.length; ++i) {
        const found = itemNamed(item.children[i], name)
        if (found)
            return found
    }
    return null
}

// Each shown, enabled item under item that Tab stops on.
function tabStops(item, found) {
    if (!item.visible || !item.enabled)
        return found
    if (item.activeFocusOnTab)
        found.push(item)
    for (let i = 0; i < item.children.length; ++i)
        tabStops(item.children[i], found)
    return found
}

// A stop as a failure names it: its object name and its name for a reader (readerName,
// given by the test, reads the attached Accessible.name), else what it is.
function described(item, readerName) {
    const said = readerName(item)
    return (item.objectName !== "" ? item.objectName : String(item)) + (said ? " \"" + said + "\"" : "")
}

// "" when the header of page holds the streak chip as its one Tab stop; else what breaks
// the rule, naming every stop the header holds.
function oneStopFault(page, readerName) {
    const header = itemNamed(page, "homeHeader")
    if (!header)
        return "home's header (\"homeHeader\") is not on the page"
    const stops = tabStops(header, [])
    if (stops.length === 1 && stops[0].objectName === "streakChip")
        return ""
    return "home's header must hold exactly one Tab stop, the streak chip; it holds " + stops.length
            + (stops.length ? ": " + stops.map(item => described(item, readerName)).join(", ") : "")
}
