import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Brivo.Platform
import Brivo.Ui

// The app's own file chooser, made for a phone-sized window: it covers the window with
// the folder's sub-folders and files in one column (name over size and date), the way up,
// the home and pictures folders, and, when saving, a full-width name field. It opens on
// `currentFolder`, or on the pictures folder (made when missing; the home folder when it
// cannot be). Esc and Cancel reject it; the keyboard stays inside while it is open.
// choose() asks the desktop's own chooser first, where the desktop offers one, and opens
// this one where it does not; the answer is accepted or rejected either way.
//
//     FileChooser { title: "Save"; saveMode: true; acceptLabel: "Save"; fileName: "card.png"
//                   nameFilters: ["*.png"]; defaultSuffix: "png"; desktopChooser: services.fileChooser
//                   onAccepted: use(selectedFile) }
Popup {
    id: chooser

    property string title
    // The accepting button's text: "Open" to pick a file, "Save" to name one.
    property string acceptLabel: saveMode ? "Save" : "Open"
    // Saving names a file, which may not exist yet; opening picks one that does.
    property bool saveMode: false
    property alias nameFilters: files.nameFilters
    // What the filters let through, in words ("PNG images").
    property string filterLabel
    // Added to a typed name that has no suffix of this kind.
    property string defaultSuffix
    // The name offered when saving.
    property string fileName
    // Where it opens; empty for the pictures folder.
    property url currentFolder
    // The chosen file once accepted.
    property url selectedFile
    readonly property FileChooserModel folderModel: files
    // The desktop's own chooser; none: choose() opens this one.
    property PortalFileChooser desktopChooser: null

    signal accepted()
    signal rejected()

    // The desktop's chooser where there is one: its "cancel" rejects, and where it is
    // missing or fails this one opens instead.
    property int desktopRequest: 0
    function choose() {
        if (chooser.desktopRequest)
            chooser.desktopChooser.withdraw(chooser.desktopRequest)
        chooser.desktopRequest = 0
        if (!chooser.desktopChooser) {
            chooser.open()
            return
        }
        chooser.selectedFile = ""
        chooser.desktopRequest = chooser.desktopChooser.ask({
            title: chooser.title,
            saveMode: chooser.saveMode,
            acceptLabel: chooser.acceptLabel,
            nameFilters: chooser.nameFilters,
            filterLabel: chooser.filterLabel,
            fileName: chooser.fileName,
            currentFolder: chooser.currentFolder
        }, chooser.parent ? chooser.parent.Window.window : null)
    }
    Connections {
        target: chooser.desktopChooser
        function onChosen(request, file) {
            if (request !== chooser.desktopRequest)
                return
            chooser.desktopRequest = 0
            chooser.selectedFile = file
            chooser.accepted()
        }
        function onCancelled(request) {
            if (request !== chooser.desktopRequest)
                return
            chooser.desktopRequest = 0
            chooser.rejected()
        }
        function onUnavailable(request) {
            if (request !== chooser.desktopRequest)
                return
            chooser.desktopRequest = 0
            chooser.open()
        }
    }
    Component.onDestruction: if (chooser.desktopRequest) chooser.desktopChooser.withdraw(chooser.desktopRequest)

    function accept() {
        if (chooser.saveMode) {
            if (files.nameProblem(nameField.text) !== "")
                return
            chooser.selectedFile = files.fileUrl(nameField.text, chooser.defaultSuffix)
        } else {
            if (list.currentIndex < 0 || list.currentItem.isFolder)
                return
            chooser.selectedFile = list.currentItem.fileUrl
        }
        chooser.done = true
        chooserTrap.giveBack()
        chooser.close()
        chooser.accepted()
    }
    function reject() {
        chooserTrap.giveBack()
        chooser.close()
    }
    // Activates a row: a folder opens, a file is chosen (saving: its name is taken).
    function activate(row) {
        const item = list.itemAtIndex(row)
        if (!item)
            return
        if (item.isFolder) {
            files.enter(row)
            return
        }
        list.currentIndex = row
        if (chooser.saveMode) {
            nameField.text = item.fileName
            nameField.forceActiveFocus(Qt.TabFocusReason)
        } else {
            chooser.accept()
        }
    }

    property bool done: false
    onAboutToShow: {
        done = false
        selectedFile = ""
        files.folder = chooser.currentFolder
        nameField.text = chooser.fileName
    }
    onClosed: if (!done) chooser.rejected()

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 360
    height: parent ? parent.height : 640
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: "#66000000" }
    background: Rectangle { color: "white" }

    FileChooserModel {
        id: files
        onFolderChanged: list.currentIndex = -1
    }

    // A round button with an icon or a glyph, as on the app's sheets.
    component IconButton: T.AbstractButton {
        id: round
        property string glyph
        property string iconName
        width: 36
        height: 36
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        opacity: enabled ? 1 : 0.35
        background: Rectangle { radius: width / 2; color: Colors.borderColor }
        contentItem: Item {
            Text {
                anchors.centerIn: parent
                visible: round.glyph !== ""
                text: round.glyph
                font.pixelSize: 15
                font.bold: true
                color: "black"
            }
            Image {
                anchors.centerIn: parent
                visible: round.iconName !== ""
                width: 18
                height: 18
                sourceSize: Qt.size(36, 36)
                source: round.iconName !== "" ? ImageAssets.url(round.iconName) : ""
            }
        }
        FocusRing { radius: width / 2 + 3; shown: round.activeFocus }
    }
    // A pill-shaped button: black for the accepting one, outlined white for the other.
    component PillButton: T.AbstractButton {
        id: pill
        property bool primary: false
        height: 48
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        opacity: enabled ? 1 : 0.4
        background: Rectangle {
            radius: height / 2
            color: pill.primary ? "black" : "white"
            border.width: pill.primary ? 0 : 2
            border.color: Colors.borderColor
        }
        contentItem: Text {
            text: pill.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: pill.primary ? "white" : "black"
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            font.bold: true
        }
        FocusRing { radius: height / 2 + 3; shown: pill.activeFocus }
    }

    // Alt+Left and the mouse's back button close the chooser, as Esc does, not the page
    // beneath it.
    function isBackKey(event) {
        return event.key === Qt.Key_Back || (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier))
    }

    contentItem: Item {
        id: content
        Accessible.role: Accessible.Dialog
        Accessible.name: chooser.title
        Keys.onShortcutOverride: (event) => { event.accepted = chooser.isBackKey(event) }
        Keys.onPressed: (event) => {
            if (chooser.isBackKey(event)) {
                event.accepted = true
                chooser.reject()
            }
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.BackButton
            onClicked: chooser.reject()
        }

        // The keyboard goes back to what opened the chooser before it closes.
        FocusTrap {
            id: chooserTrap
            active: chooser.visible
            initialItem: chooser.saveMode ? nameField : list
            onEscapePressed: chooser.reject()
        }

        Item {
            id: header
            width: parent.width
            height: 56
            IconButton {
                objectName: "chooserCloseButton"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                glyph: "\u2715"
                Accessible.name: "Cancel"
                onClicked: chooser.reject()
            }
            // Beside the close button, so a long title has the width of the window.
            Text {
                x: 64
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - 16
                elide: Text.ElideRight
                text: chooser.title
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                font.bold: true
                color: "black"
            }
        }

        // Where the list is: up one folder, the folder's path, and the places.
        Column {
            id: location
            anchors.top: header.bottom
            width: parent.width
            spacing: 8
            Row {
                x: 16
                width: parent.width - 32
                spacing: 10
                IconButton {
                    id: upButton
                    objectName: "upButton"
                    iconName: "ArrowUp"
                    Accessible.name: "Up one folder"
                    enabled: files.canGoUp
                    onClicked: files.goUp()
                }
                Text {
                    objectName: "folderText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - upButton.width - parent.spacing
                    text: files.folderText
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    elide: Text.ElideLeft
                    font.family: Fonts.family
                    font.pixelSize: Fonts.subheadline
                    font.weight: Font.Medium
                    color: Colors.primaryColor
                }
            }
            Row {
                x: 16
                spacing: 8
                Repeater {
                    model: files.places
                    T.AbstractButton {
                        id: place
                        required property var modelData
                        objectName: "place" + modelData.name
                        height: 32
                        width: placeText.implicitWidth + 28
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.name
                        onClicked: files.folder = modelData.url
                        background: Rectangle {
                            radius: height / 2
                            color: files.folder.toString() === place.modelData.url.toString() ? Colors.primaryColor
                                                                                           : Colors.inactiveColor
                        }
                        contentItem: Text {
                            id: placeText
                            text: place.modelData.name
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: Fonts.family
                            font.pixelSize: Fonts.footnote
                            font.weight: Font.Medium
                            color: files.folder.toString() === place.modelData.url.toString() ? "white" : Colors.primaryColor
                        }
                        FocusRing { radius: height / 2 + 3; shown: place.activeFocus }
                    }
                }
            }
            Text {
                x: 16
                width: parent.width - 32
                visible: chooser.filterLabel !== ""
                text: chooser.filterLabel
                Accessible.role: Accessible.StaticText; Accessible.name: text
                wrapMode: Text.Wrap
                font.family: Fonts.family
                font.pixelSize: Fonts.caption
                color: Colors.grayedTextColor
            }
            Rectangle { width: parent.width; height: 1; color: Colors.dividerColor }
        }

        ListView {
            id: list
            objectName: "fileList"
            anchors.top: location.bottom
            anchors.bottom: footer.top
            width: parent.width
            clip: true
            model: files
            currentIndex: -1
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: "Files in " + files.folderText
            ScrollBar.vertical: ScrollBar {}
            // The keyboard starts on the first row.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Keys.onReturnPressed: chooser.activate(currentIndex)
            Keys.onEnterPressed: chooser.activate(currentIndex)
            Keys.onSpacePressed: chooser.activate(currentIndex)
            // Backspace goes up a folder, as in the desktop's own file managers.
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Backspace) {
                    event.accepted = true
                    files.goUp()
                }
            }

            delegate: Rectangle {
                id: row
                required property int index
                required property string fileName
                required property url fileUrl
                required property bool isFolder
                required property string detail
                width: ListView.view.width
                height: 56
                color: ListView.isCurrentItem ? Colors.inactiveColor : "transparent"
                Accessible.role: Accessible.ListItem
                // The row the keyboard is on; inside it, as the list clips at its sides.
                FocusRing {
                    shown: row.ListView.isCurrentItem && list.activeFocus
                    anchors.margins: 2
                    radius: 6
                }
                Accessible.name: fileName + ", " + detail
                Image {
                    id: icon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    sourceSize: Qt.size(56, 56)
                    source: ImageAssets.url(row.isFolder ? "FolderIcon" : "FileIcon")
                }
                Column {
                    anchors.left: icon.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: row.fileName
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: Fonts.family
                        font.pixelSize: Fonts.body
                        color: Colors.primaryColor
                    }
                    Text {
                        width: parent.width
                        text: row.detail
                        elide: Text.ElideRight
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption
                        color: Colors.grayedTextColor
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        list.currentIndex = row.index
                        if (row.isFolder)
                            files.enter(row.index)
                        else if (chooser.saveMode)
                            nameField.text = row.fileName
                    }
                    onDoubleClicked: if (!row.isFolder) chooser.activate(row.index)
                }
            }

            // An empty list shows the keyboard around itself.
            FocusRing {
                parent: list
                shown: list.activeFocus && list.count === 0
                anchors.margins: 2
                radius: 6
            }

            Text {
                anchors.centerIn: parent
                width: parent.width - 48
                visible: list.count === 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: files.error !== "" ? files.error
                                         : chooser.saveMode ? "Nothing is saved here yet." : "Nothing here to open."
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.subheadline
                color: Colors.grayedTextColor
            }
        }

        // The name when saving, what is wrong with it, and the two buttons.
        Rectangle {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: footerColumn.implicitHeight + 32
            color: "white"
            Rectangle { width: parent.width; height: 1; color: Colors.dividerColor }
            Column {
                id: footerColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                Text {
                    visible: chooser.saveMode
                    text: "File name"
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.footnote
                    color: Colors.grayedTextColor
                }
                Rectangle {
                    visible: chooser.saveMode
                    width: parent.width
                    height: 44
                    radius: 10
                    color: "white"
                    border.width: nameField.activeFocus ? 2 : 1
                    border.color: nameField.activeFocus ? "#3B82F6" : Colors.borderColor
                    TextInput {
                        id: nameField
                        objectName: "fileNameField"
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        verticalAlignment: TextInput.AlignVCenter
                        clip: true
                        selectByMouse: true
                        activeFocusOnTab: chooser.saveMode
                        font.family: Fonts.family
                        font.pixelSize: Fonts.body
                        color: Colors.primaryColor
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "File name"
                        onAccepted: chooser.accept()
                        // The name is selected up to its suffix, ready to be typed over.
                        onActiveFocusChanged: {
                            if (!activeFocus)
                                return
                            const dot = text.lastIndexOf(".")
                            select(0, dot > 0 ? dot : text.length)
                        }
                    }
                }
                Text {
                    objectName: "nameNote"
                    // Read again when the folder changes as much as when the name does.
                    readonly property string problem: chooser.saveMode && nameField.text !== "" && files.folderText.length >= 0
                                                      ? files.nameProblem(nameField.text) : ""
                    readonly property bool replaces: chooser.saveMode && problem === "" && files.count >= 0
                                                     && files.exists(nameField.text, chooser.defaultSuffix)
                    width: parent.width
                    visible: text !== ""
                    wrapMode: Text.Wrap
                    text: problem !== "" ? problem : replaces ? "A file of that name is here: saving replaces it." : ""
                    // Said as it comes up, beside the field being typed in.
                    Accessible.role: Accessible.Notification; Accessible.name: text
                    font.family: Fonts.family
                    font.pixelSize: Fonts.caption
                    color: problem !== "" ? Colors.accentRed : Colors.darkerGrayText
                }
                Row {
                    width: parent.width
                    spacing: 10
                    PillButton {
                        objectName: "chooserCancelButton"
                        width: (parent.width - 10) / 2
                        text: "Cancel"
                        onClicked: chooser.reject()
                    }
                    PillButton {
                        objectName: "chooserAcceptButton"
                        width: (parent.width - 10) / 2
                        primary: true
                        text: chooser.acceptLabel
                        enabled: chooser.saveMode ? files.folderText.length >= 0 && files.nameProblem(nameField.text) === ""
                                                  : list.currentItem !== null && !list.currentItem.isFolder
                        onClicked: chooser.accept()
                    }
                }
            }
        }
    }
}
