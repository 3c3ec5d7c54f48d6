import QtQuick
import QtQuick.Layouts
import Brivo.Ui

// A row of the personal details: the label, the value in bold and a pencil; a tap opens
// the value's edit page.
TapButton {
    id: row

    required property string label
    required property string value
    // The route value pushed on a tap; none makes the row inert.
    property var path: null
    property var pathModel: null

    text: row.label + ": " + row.value
    enabled: row.path !== null
    focusRadius: 6
    onClicked: if (row.pathModel && row.path) row.pathModel.append(row.path)

    RowLayout {
        width: row.availableWidth
        spacing: 0
        Text {
            text: row.label
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            color: Colors.primaryColor
        }
        Item { Layout.fillWidth: true }
        Text {
            text: row.value
            textFormat: Text.PlainText
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            font.bold: true
            color: Colors.primaryColor
        }
        Item { Layout.preferredWidth: 25 }
        PencilIcon { color: "gray" }
    }
}
