import QtQuick
import Brivo.Ui

// The weekly rate with three speed pictures that mark the rate's band and a card that
// says what the band means.
Item {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    required property int goalOffset
    required property string unitText
    required property real selectedWeight
    required property var range
    // 0 slow, 1 medium, 2 fast, -1 outside the slider; and the card's text.
    required property int band
    required property string bandText
    signal ratePicked(real value)

    Text {
        id: title
        width: parent.width
        text: qsTr("How fast do you want to reach your goal?")
        Accessible.role: Accessible.Heading; Accessible.name: text
        wrapMode: Text.WordWrap
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        color: Colors.primaryColor
    }

    Column {
        anchors.top: title.bottom
        anchors.topMargin: Math.max(16, (page.height - title.height - 320) / 2)
        width: parent.width
        height: 320
        RateBlock {
            width: parent.width
            goalOffset: page.goalOffset
            unitText: page.unitText
            rate: page.selectedWeight
            range: page.range
            onRatePicked: (v) => page.ratePicked(v)
            pictures: Item {
                width: page.width
                implicitHeight: 44
                Repeater {
                    model: [{ w: 35, h: 35, name: "slow" }, { w: 40, h: 27, name: "medium" }, { w: 57, h: 30, name: "fast" }]
                    SpeedPicture {
                        required property var modelData
                        required property int index
                        which: index
                        width: modelData.w; height: modelData.h
                        x: index === 0 ? 0 : index === 1 ? (parent.width - width) / 2 - 3 : parent.width - width
                        anchors.verticalCenter: parent.verticalCenter
                        tint: page.band === index ? Colors.carbsColor : Colors.accentColor
                        scale: page.band === index ? 1.2 : 1.0
                        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.InQuad } }
                        Behavior on tint { ColorAnimation { duration: 200; easing.type: Easing.InQuad } }
                    }
                }
            }
        }
        Item { width: 1; height: 12 }
        Rectangle {
            width: parent.width
            height: Math.max(56, card.implicitHeight)
            radius: 16
            color: Colors.inactiveColor
            Text {
                id: card
                anchors.fill: parent
                padding: 16
                text: page.bandText
                Accessible.role: Accessible.StaticText; Accessible.name: text
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Fonts.family; font.pixelSize: Fonts.body
            }
        }
    }
}
