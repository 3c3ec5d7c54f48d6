import QtQuick
import Brivo.Platform
import Brivo.Ui
import Brivo.Onboarding

// The weekly-rate controls both rate pages share: the label, the amount, the slider over
// the unit's range in steps of 0.1 and the range labels. A light haptic marks each step.
Column {
    id: block

    required property int goalOffset
    required property string unitText
    required property real rate
    required property var range
    property Item pictures: null
    signal ratePicked(real value)

    spacing: 0
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: OnboardingFormat.lossOrGain(block.goalOffset) + " Weight speed per week"
        Accessible.role: Accessible.StaticText; Accessible.name: text
        font.family: Fonts.family; font.pixelSize: Fonts.body
        bottomPadding: 8
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: block.rate.toFixed(1) + " " + block.unitText
        Accessible.role: Accessible.StaticText; Accessible.name: text
        font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true
        bottomPadding: 20
    }
    Item {
        id: picturesHolder
        width: parent.width
        height: block.pictures ? block.pictures.implicitHeight : 0
        children: block.pictures ? [block.pictures] : []
    }
    RateSlider {
        objectName: "rateSlider"
        x: 24
        width: parent.width - 48
        from: block.range.lower
        to: block.range.upper
        rate: block.rate
        unit: block.unitText
        onPicked: value => {
            Haptics.tap()
            block.ratePicked(value)
        }
    }
    Item {
        width: parent.width
        height: lower.implicitHeight
        Text { id: lower; text: block.range.lower.toFixed(1) + " " + block.unitText; font.family: Fonts.family; font.pixelSize: Fonts.body; Accessible.role: Accessible.StaticText; Accessible.name: text }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: block.range.middle + " " + block.unitText; font.family: Fonts.family; font.pixelSize: Fonts.body; Accessible.role: Accessible.StaticText; Accessible.name: text }
        Text { anchors.right: parent.right; text: block.range.upper.toFixed(1) + " " + block.unitText; font.family: Fonts.family; font.pixelSize: Fonts.body; Accessible.role: Accessible.StaticText; Accessible.name: text }
    }
}
