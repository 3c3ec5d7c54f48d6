import QtQuick
import Brivo.Capture
import Brivo.Media
import Brivo.Services
import Brivo.Ui

// The camera page: live preview with the frame of the mode, the mode bar, shutter and
// torch, the tips, and the picture picker. A result goes to the presenter's hand-off
// (setImage, barcodeData, scanLabel) and the page closes. Esc closes it, Space takes
// the photo, Tab goes round its buttons.
FocusScope {
    id: page

    required property var handoff
    // What the page works with: the composition root's own unless the presenter hands in
    // others.
    property CaptureServices services: CaptureServices
    // The haptics, the link opener, analytics and the file chooser: none unless the
    // presenter hands them in.
    property AppEnvironment environment: null
    // How the page closes; the presenter's camera-open state by default.
    property var closeAction: function() {
        if (page.services && page.services.camera)
            page.services.camera.open = false
    }

    readonly property CameraModel camera: model
    readonly property bool granted: model.permissionGiven && !model.waitingForPermission
    readonly property bool denied: !model.permissionGiven && !model.waitingForPermission

    focus: true
    implicitWidth: 390
    implicitHeight: 844
    // A dialog to a screen reader, which it meets first (it has the keyboard); without a
    // camera it says why.
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Camera")
    Accessible.description: denied ? noCameraTitle.text + " " + noCameraReason.text : ""

    CameraModel {
        id: model
        services: page.services
        environment: page.environment
        onIsTakenChanged: if (isTaken) page.finish()
    }

    function close() {
        // The keyboard goes back to what opened the camera before the sheet goes.
        trap.giveBack()
        if (closeAction)
            closeAction()
    }
    function finish() {
        model.handOff(page.handoff)
        page.close()
    }
    function pickPhoto() {
        picker.choose()
    }

    Component.onCompleted: {
        model.checkAuthorization()
        if (page.services && page.services.camera)
            model.option = page.services.camera.initialOption
    }
    Component.onDestruction: model.stopSession()

    // The page is on screen for as long as it exists.
    AnalyticsPageTracker { pageName: "camera"; active: true; analytics: page.environment ? page.environment.events : null }

    // The sheet keeps the keyboard while it shows: the page itself takes it first (Space
    // takes the photo), Tab goes round its buttons, Esc, Alt+Left and the mouse's back
    // button close it, and the control that opened it has the focus again after.
    FocusTrap {
        id: trap
        active: page.visible
        // The tips a new user's camera opens with take it instead, under their title.
        initialItem: page.shownTips ? page.shownTips : page
        // A tips overlay over the page closes first.
        onEscapePressed: {
            if (page.tipsShown)
                page.closeTips()
            else
                page.close()
        }
    }
    // While tips cover the page, its own buttons take neither clicks nor the keyboard:
    // Tab goes round the tips' buttons only.
    readonly property bool tipsShown: model.showingTipsOverlay || model.showingLabelTips
    readonly property Item shownTips: model.showingLabelTips ? labelTips : model.showingTipsOverlay ? foodTips : null

    // The tips take the keyboard as they come over the page, read as the dialog they are,
    // and give it back as they go: to the page itself, where the camera was, then to the
    // control that opened them ("Scanning tips", "Food label"), so the keyboard never rests
    // on what the tips hid.
    property Item tipsOpener: null
    property Item lastControl: null
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const focused = page.Window.activeFocusItem
            if (focused && focused !== page && page.holds(page, focused) && !page.isTips(focused))
                page.lastControl = focused
        }
    }
    function holds(ancestor, item) {
        for (let it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }
    function isTips(item) {
        return page.holds(foodTips, item) || page.holds(labelTips, item)
    }
    // The page's own buttons are covered: set here, once the keyboard has left them, so a
    // button the keyboard is on is not disabled under it (which would drop the keyboard on
    // the page, heard as "Camera" and its text, before the tips).
    property bool tipsCover: false
    onShownTipsChanged: {
        const focused = page.Window.activeFocusItem
        const withPage = trap.active && focused && page.holds(page, focused)
        // Tips the sheet opens with are given the keyboard by the trap as it takes it.
        if (!page.shownTips || !withPage) {
            page.tipsCover = page.shownTips !== null
            return
        }
        if (!page.isTips(focused)) {
            page.tipsOpener = page.lastControl && page.lastControl.visible ? page.lastControl : page
            // Unheard until the tips have it; the trap gives it to them should they not be
            // on show yet.
            trap.rest()
        }
        page.tipsCover = true
        if (page.shownTips.visible)
            page.shownTips.forceActiveFocus(InputMode.keyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    function closeTips() {
        const focused = page.Window.activeFocusItem
        const hadKeyboard = focused && page.isTips(focused)
        const reason = InputMode.keyboard ? Qt.ShortcutFocusReason : Qt.OtherFocusReason
        // The tips are hidden first (a reader is told they went), then the keyboard moves
        // once: straight to the control that opened them, or to the page itself where the
        // tips came with the camera.
        const opener = page.tipsOpener
        // Going back to a control, the keyboard rests unheard while the tips go: hidden with
        // the keyboard in them, they would drop it on the page on the way.
        if (hadKeyboard && opener && opener !== page && opener.visible
                && !(model.showingLabelTips && model.showingTipsOverlay))
            trap.rest()
        if (model.showingLabelTips)
            model.dismissLabelTips()
        else
            model.showingTipsOverlay = false
        page.tipsOpener = null
        if (!hadKeyboard)
            return
        if (opener && opener !== page && opener.visible && opener.enabled) {
            opener.forceActiveFocus(reason)
        } else if (page.shownTips) {
            // Label tips closed over the food tips: those have it.
            page.shownTips.forceActiveFocus(reason)
        } else {
            // The page is the scope the tips sit in: letting the tips' focus go gives the
            // page itself the keyboard (forcing it onto the page would hand it to the tips
            // again).
            focused.focus = false
        }
    }

    Keys.onSpacePressed: event => {
        if (page.granted && model.option !== CaptureCatalog.barcode && !model.showingTipsOverlay
                && !model.showingLabelTips)
            model.shutter()
        event.accepted = true
    }

    // The sheet takes every press on its own area: none reaches the page beneath.
    PointerBlocker {}
    Rectangle { anchors.fill: parent; color: "black" }

    CameraPreview {
        id: preview
        anchors.fill: parent
        camera: model
        visible: page.granted
    }

    Loader {
        anchors.fill: parent
        anchors.margins: model.option === CaptureCatalog.scan || model.option === CaptureCatalog.gallery ? 16 : 0
        active: page.granted
        sourceComponent: model.option === CaptureCatalog.barcode ? barcodeFrame
                       : model.option === CaptureCatalog.label ? labelFrame : foodFrame
    }
    Component { id: foodFrame; ScanOverlayView {} }
    Component { id: barcodeFrame; BarcodeScanOverlayView {} }
    Component { id: labelFrame; LabelScanOverlayView {} }

    // Top bar: close and tips.
    Item {
        enabled: !page.tipsCover
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        y: 15
        height: 48
        CaptureButton {
            objectName: "closeButton"
            width: 48; height: 48
            text: qsTr("Close camera")
            onClicked: page.close()
            contentItem: Rectangle {
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.3)
                Image { anchors.centerIn: parent; source: ImageAssets.url("XMarkWhite") }
            }
        }
        CaptureButton {
            objectName: "tipsButton"
            anchors.right: parent.right
            width: 48; height: 48
            text: qsTr("Scanning tips")
            onClicked: model.showingTipsOverlay = true
            contentItem: Rectangle {
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.3)
                Text {
                    anchors.centerIn: parent
                    text: "?"
                    color: "white"
                    font.family: Fonts.family
                    font.pixelSize: 22
                    font.bold: true
                }
            }
        }
    }

    // No access, or no camera on this machine: why, and the ways on.
    Column {
        objectName: "deniedColumn"
        visible: page.denied
        enabled: !page.tipsCover
        anchors.centerIn: parent
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            leftPadding: 16; rightPadding: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Oh no!")
            Accessible.role: Accessible.Heading; Accessible.name: text
            color: "white"
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
            font.bold: true
        }
        Text {
            id: noCameraTitle
            width: parent.width
            leftPadding: 16; rightPadding: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("We can't see your camera")
            Accessible.role: Accessible.StaticText; Accessible.name: text
            color: "white"
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
        }
        Item { width: 1; height: 50 }
        Text {
            id: noCameraReason
            width: parent.width
            leftPadding: 70; rightPadding: 70
            wrapMode: Text.WordWrap
            // Here the camera is missing or not readable by this user; there is no
            // permission setting to open.
            text: CaptureCatalog.noCameraText(model.option)
            Accessible.role: Accessible.StaticText; Accessible.name: text
            color: "white"
            font.family: Fonts.family
            font.pixelSize: Fonts.body
        }
        Item { width: 1; height: 50 }
        CaptureButton {
            objectName: "deniedGalleryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Choose a photo instead")
            focusRadius: 20
            onClicked: page.pickPhoto()
            contentItem: Rectangle {
                implicitWidth: choose.implicitWidth + 32
                implicitHeight: 40
                radius: 20
                color: Qt.rgba(1, 1, 1, 0.3)
                Text {
                    id: choose
                    anchors.centerIn: parent
                    text: qsTr("Choose a photo instead")
                    color: "white"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                }
            }
        }
    }

    // A picked picture that could not be read: the page stays, with the reason.
    Rectangle {
        objectName: "importError"
        visible: model.importError.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: 80
        width: Math.min(parent.width - 32, errorText.implicitWidth + 32)
        height: errorText.implicitHeight + 20
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.75)
        Text {
            id: errorText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, page.width - 64)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: model.importError
            Accessible.role: Accessible.AlertMessage; Accessible.name: text
            color: "white"
            font.family: Fonts.family
            font.pixelSize: Fonts.subheadline
        }
    }

    // Bottom: the mode bar and the controls, only with the camera granted.
    Column {
        visible: page.granted
        enabled: !page.tipsCover
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        spacing: 20

        Row {
            objectName: "modeBar"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: [CaptureCatalog.scan, CaptureCatalog.barcode, CaptureCatalog.label]
                CameraOptionButton {
                    required property int modelData
                    objectName: "mode" + modelData
                    option: modelData
                    screenWidth: page.width
                    screenHeight: page.height
                    isSelected: page.camera.option === modelData
                    tapAction: () => page.camera.selectOption(modelData)
                }
            }
            CameraOptionButton {
                objectName: "galleryButton"
                option: CaptureCatalog.gallery
                screenWidth: page.width
                screenHeight: page.height
                isSelected: page.camera.option === CaptureCatalog.gallery
                tapAction: () => page.pickPhoto()
            }
        }

        Item {
            width: parent.width - 100
            height: 65
            anchors.horizontalCenter: parent.horizontalCenter

            CaptureButton {
                objectName: "torchButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 28; height: 28
                text: model.flashOn ? qsTr("Turn torch off") : qsTr("Turn torch on")
                onClicked: model.torchButton()
                contentItem: Rectangle {
                    radius: 14
                    color: model.flashOn ? "white" : "transparent"
                    border.color: "white"
                    border.width: 1
                    Image {
                        anchors.centerIn: parent
                        source: ImageAssets.url(model.flashOn ? "BlackLightning" : "WhiteLightning")
                    }
                }
            }

            CaptureButton {
                objectName: "shutterButton"
                anchors.centerIn: parent
                width: 65; height: 65
                text: qsTr("Take photo")
                enabled: model.option !== CaptureCatalog.barcode
                opacity: enabled ? 1 : 0
                onClicked: model.shutter()
                contentItem: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: 65; height: 65; radius: 32.5
                        color: "transparent"
                        border.color: "white"
                        border.width: 2
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 60; height: 60; radius: 30
                        color: "white"
                    }
                }
            }
        }
    }

    ScanTipsOverlayView {
        id: foodTips
        objectName: "foodTips"
        anchors.fill: parent
        visible: model.showingTipsOverlay
        practice: CaptureCatalog.food
        haptics: page.environment ? page.environment.haptics : null
        onDismiss: page.closeTips()
    }
    ScanTipsOverlayView {
        id: labelTips
        objectName: "labelTips"
        anchors.fill: parent
        visible: model.showingLabelTips
        practice: CaptureCatalog.foodLabel
        haptics: page.environment ? page.environment.haptics : null
        onDismiss: page.closeTips()
    }

    FileChooser {
        id: picker
        objectName: "photoPicker"
        title: qsTr("Choose a photo of your meal")
        acceptLabel: qsTr("Open")
        nameFilters: ["*.png", "*.jpg", "*.jpeg", "*.webp", "*.bmp", "*.gif", "*.heic"]
        filterLabel: qsTr("Pictures: PNG, JPEG, WebP, BMP, GIF or HEIC")
        desktopChooser: page.environment ? page.environment.fileChooser : null
        onAccepted: {
            if (model.importPhoto(selectedFile)) {
                model.handOff(page.handoff)
                page.close()
            }
        }
    }
}
