import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// The look shared by the settings rows: the caller's label, flexible space and a
// chevron, the whole row one hit area that shrinks a little while pressed.
TapButton {
    id: row

    default property alias label: holder.data

    pressedScale: 0.95
    focusRadius: 6
    topPadding: 12
    bottomPadding: 12
    implicitWidth: 300

    content: RowLayout {
        width: row.availableWidth
        spacing: 8
        Item {
            id: holder
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
            implicitWidth: childrenRect.width
        }
        ChevronIcon { Layout.alignment: Qt.AlignVCenter }
    }
}
