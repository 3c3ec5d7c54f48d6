import QtQuick
import Brivo.Ui
import Brivo.Progress

// The coloured BMI scale from 0 to 40 with its marker, and the legend of the four
// categories spread evenly beneath it.
Column {
    id: root

    required property real bmiValue
    property bool showMarker: true

    spacing: 16
    // A chart to a screen reader (an indicator reads as an unknown thing on the desktop's bus).
    Accessible.role: Accessible.Chart
    Accessible.name: "BMI scale"
    Accessible.description: BMIScale.summary(root.bmiValue, root.showMarker)

    GradientIndicator {
        width: root.width
        height: 10
        bmiValue: root.bmiValue
        minBMI: 0
        maxBMI: BMIScale.maxBMI
        showMarker: root.showMarker
    }

    Row {
        width: root.width
        Repeater {
            model: BMIScale.legend
            Item {
                required property var modelData
                width: root.width / 4
                height: entry.height
                Row {
                    id: entry
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width - 2)
                    spacing: 3
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: modelData.color
                    }
                    Text {
                        // Shrinks on narrow windows so that the four labels never touch.
                        width: Math.min(implicitWidth, root.width / 4 - 14)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        text: modelData.label
                        Accessible.role: Accessible.StaticText; Accessible.name: text
                        font.family: Fonts.family
                        font.pixelSize: Fonts.caption
                        font.weight: Font.Medium
                        color: Colors.primaryColor
                    }
                }
            }
        }
    }
}
