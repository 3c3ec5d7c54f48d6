import QtQuick
import Brivo.Ui

// Page dots under a paged area: the current page's dot is solid, the others are faint
// outlines. A page change cross-fades the two dots concerned.
Row {
    id: root

    required property int currentPage
    required property int totalPage

    spacing: 8

    Repeater {
        model: Math.max(0, root.totalPage)

        Item {
            id: dot
            required property int index
            readonly property bool isCurrent: index === root.currentPage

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
        }
    }
}
