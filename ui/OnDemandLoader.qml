import QtQuick
import Brivo.Ui

// A tab, popup, sheet or overlay built from its file the first time it is wanted, so the
// first frame compiles and creates only what it shows. Once built it stays (a tab keeps
// its scroll position, a popup can fade out), unless `keep` is false: then it goes when
// it is no longer wanted and comes back new.
Loader {
    id: loader
    // The file, and the properties it is created with (the required ones among them);
    // or, for a small piece declared in place, its component.
    property url page
    property Component component: null
    property var inputs: ({})
    property bool wanted: false
    property bool keep: true

    onWantedChanged: update()
    Component.onCompleted: update()
    onLoaded: if (!component) bindInputs()

    // Each input stays bound, not copied: the built item's property follows the input's
    // own binding, so whatever the inputs say later (a day's figures, its lists) reaches
    // what the item draws, as a binding declared in place would.
    function bindInputs() {
        for (const key in inputs)
            bindInput(key)
    }
    function bindInput(key) {
        item[key] = Qt.binding(() => loader.inputs[key])
    }

    function update() {
        if (wanted && status === Loader.Null) {
            if (component) {
                sourceComponent = component
            } else {
                // Created with the inputs' values of the moment, which the required
                // properties need; bound to them once loaded.
                setSource(page, inputs)
            }
        } else if (!wanted && !keep && status !== Loader.Null) {
            // Hidden first, in place, everything in it: the loader lets go of the item
            // before destroying it, and the item of its children, and an item without a
            // parent that is still visible itself would be told to a screen reader as
            // shown again (an alert heard once more as it closes).
            Unloading.hide(item)
            if (component)
                sourceComponent = null
            else
                source = ""
        }
    }
}
