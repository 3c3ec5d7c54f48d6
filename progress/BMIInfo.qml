import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Progress

// The BMI card of the progress page: the index with its category and the scale; the
// question mark opens the page that explains the index.
Column {
    id: root

    // The index, or null or undefined when there is none to show (no height stored).
    required property var bmiValue
    readonly property bool hasValue: typeof root.bmiValue === "number" && isFinite(root.bmiValue)
    required property string bmiText
    required property string category
    required property color categoryColor
    required property var pathModel

    spacing: 8

    Text {
        text: "Your BMI"
        Accessible.role: Accessible.Heading; Accessible.name: text
        font.family: Fonts.family
        font.pixelSize: Fonts.headline
        font.weight: Font.Medium
        color: Colors.primaryColor
    }

    Rectangle {
        width: root.width
        height: panel.implicitHeight + 32
        radius: 20
        color: "white"
        border.width: 1
        border.color: Colors.inactiveColor

        Column {
            id: panel
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(info.height, weightIs.height)
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        id: weightIs
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Your weight is"
                        Accessible.role: Accessible.StaticText; Accessible.name: text
                        font.family: Fonts.family
                        font.pixelSize: Fonts.subheadline
                        font.weight: Font.Medium
                        color: Colors.primaryColor
                    }
                    BMICapsule {
                        objectName: "bmiCategoryCapsule"
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.category
                        categoryColor: root.categoryColor
                    }
                }
                Button {
                    id: info
                    objectName: "bmiInfoButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    flat: true
                    activeFocusOnTab: true
                    // The one stop of the card: it carries the index and its category.
                    Accessible.name: root.hasValue ? "About BMI: your BMI is " + root.bmiText + ", " + root.category
                                                   : "About BMI"
                    contentItem: Text {
                        text: "?"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: Fonts.family
                        font.pixelSize: 14
                        font.bold: true
                        color: Colors.primaryColor
                    }
                    background: Rectangle {
                        radius: 16
                        color: "transparent"
                        border.width: info.activeFocus && InputMode.keyboard ? 2 : 1.5
                        border.color: Colors.primaryColor
                    }
                    FocusRing { radius: 19 }
                    onClicked: root.pathModel.append(ProgressRoutes.bmiPageLink(root.hasValue ? root.bmiValue : null))
                }
            }

            Text {
                objectName: "bmiValueText"
                text: root.bmiText
                font.family: Fonts.family
                font.pixelSize: Fonts.title1
                font.bold: true
                color: Colors.primaryColor
                Accessible.name: "BMI " + root.bmiText
            }

            BMIIndicator {
                width: parent.width
                bmiValue: root.hasValue ? root.bmiValue : 0
                showMarker: root.hasValue
            }
        }
    }
}
