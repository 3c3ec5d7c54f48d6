import QtQuick
import QtQuick.Templates as T
import Brivo.Ui

// Page dots under a paged area: the current page's dot is solid, the others are faint
// outlines. A page change cross-fades the two dots concerned.
//
// Given the pages' names, the dots are the pager's page tabs as well, so its pages are
// found without being told: a click on a dot, Space or Return on the one Tab stop (the
// dot of the page after the one shown, see TabDotsModel) and a reader's Press all ask for
// that dot's page through pageChosen, and the pager turns. Each dot is then a button wider
// and taller than it is drawn, so the pointer finds it, and reads as its page's name,
// where it stands and what the page holds.
Row {
    id: root

    required property int currentPage
    required property int totalPage
    // What each page is called, first to last; none: the dots only draw.
    property var pageNames: []
    // What each page holds, first to last: read after its dot's name.
    property var pageContents: []

    // A dot was clicked or pressed: the pager is to turn to `page`.
    signal pageChosen(int page)

    spacing: dots.interactive ? 0 : 8
    Accessible.role: Accessible.PageTabList
    Accessible.ignored: !dots.interactive

    TabDotsModel {
        id: dots
        currentPage: root.currentPage
        pageCount: root.totalPage
        pageNames: root.pageNames
    }

    Repeater {
        model: Math.max(0, root.totalPage)

        // A page tab to a reader, checked while its page shows.
        T.TabButton {
            id: dot
            required property int index
            readonly property bool isCurrent: index === root.currentPage

            width: dots.interactive ? 16 : 8
            height: dots.interactive ? 24 : 8
            padding: 0
            enabled: dots.interactive
            // Tab reaches the one stop; a click turns the page without taking the keyboard.
            focusPolicy: Qt.TabFocus
            activeFocusOnTab: dots.interactive && (activeFocus || index === dots.tabStop)
            // Checked only by the page shown: a press asks for the page, never checks the dot.
            checkable: false
            checked: isCurrent
            Accessible.ignored: !dots.interactive
            Accessible.name: dots.dotNames.length > index ? dots.dotNames[index] : ""
            Accessible.description: root.pageContents.length > index ? root.pageContents[index] : ""
            Accessible.checkable: true
            Accessible.checked: isCurrent
            onClicked: root.pageChosen(index)

            Item {
                anchors.centerIn: parent
                width: 8
                height: 8

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Colors.primaryColor
                    opacity: dot.isCurrent ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: 100; easing.type: Easing.Linear }
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Colors.grayedTextColor
                    opacity: dot.isCurrent ? 0 : 0.5
                    Behavior on opacity {
                        NumberAnimation { duration: 100; easing.type: Easing.Linear }
                    }
                }

                FocusRing {
                    shown: dot.activeFocus
                    anchors.margins: -5
                    radius: 9
                }
            }

            // Beside the ring, the name of the page the stop turns to, so one who sees the
            // screen reads it too: on the side away from the other dots, shown with the ring
            // (and made only then).
            Loader {
                active: dots.interactive && dot.activeFocus && InputMode.keyboard
                anchors.verticalCenter: parent.verticalCenter
                x: 2 * dot.index + 1 >= root.totalPage ? parent.width + 4 : -width - 4
                sourceComponent: Text {
                    text: root.pageNames.length > dot.index ? root.pageNames[dot.index] : ""
                    font.family: Fonts.family
                    font.pixelSize: Fonts.footnote
                    color: Colors.primaryColor
                }
            }
        }
    }
}
