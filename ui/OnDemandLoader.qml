import QtQuick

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
    // Inputs that change later (a day's totals, say) reach the built item as they change.
    onInputsChanged: {
        if (!item)
            return
        for (const key in inputs) {
            if (item[key] !== inputs[key])
                item[key] = inputs[key]
        }
    }
    Component.onCompleted: update()

    function update() {
        if (wanted && status === Loader.Null) {
            if (component)
                sourceComponent = component
            else
                setSource(page, inputs)
        } else if (!wanted && !keep && status !== Loader.Null) {
            if (component)
                sourceComponent = null
            else
                source = ""
        }
    }
}
