import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Platform
import Brivo.Progress

// The page that explains the body-mass index: the value with its category and scale (or,
// without a height to compute it from, a line saying so), a disclaimer, why the index
// matters and a link to its source.
Rectangle {
    id: page
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: heading.text

    required property real bmiValue
    // False when there is no index to show: no height is stored.
    property bool hasValue: true
    required property var pathModel
    readonly property string whyBMIMatterText: [
        "In general, the higher your BMI, the higher the risk of developing a range of conditions linked with excess weight,",
        "including:",
        "• diabetes",
        "• arthritis",
        "• liver disease",
        "• several types of cancer (such as those of the breast, colon, and prostate)",
        "• high blood pressure (hypertension)",
        "• high cholesterol",
        "• sleep apnea."
    ].join("\n")

    color: "white"

    Item {
        id: topBar
        width: parent.width
        height: 56
        RoundButton {
            id: back
            objectName: "backButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            activeFocusOnTab: true
            focus: true
            Accessible.name: "Back"
            icon.source: ImageAssets.url("BackArrowBlack")
            icon.color: "black"
            icon.width: 20
            icon.height: 20
            background: Rectangle {
                radius: 20
                color: Colors.borderColor
                FocusRing { shown: back.activeFocus; radius: 23 }
            }
            onClicked: page.pathModel.popTop()
        }
        Text {
            id: heading
            anchors.centerIn: parent
            text: "BMI"
            Accessible.role: Accessible.Heading; Accessible.name: text
            font.family: Fonts.family
            font.pixelSize: Fonts.title3
            font.bold: true
            color: Colors.primaryColor
        }
    }

    Column {
        id: head
        anchors.top: topBar.bottom
        anchors.topMargin: 16
        x: 16
        width: parent.width - 32
        spacing: 8

        Row {
            visible: page.hasValue
            spacing: 8
            Text {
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
                label: page.hasValue ? BMIScale.label(page.bmiValue) : ""
                categoryColor: BMIScale.color(page.bmiValue)
            }
        }
        Text {
            objectName: "bmiValueText"
            text: page.hasValue ? page.bmiValue.toFixed(1) : "–"
            Accessible.role: Accessible.StaticText; Accessible.name: text
            font.family: Fonts.family
            font.pixelSize: Fonts.title1
            font.bold: true
            color: Colors.primaryColor
        }
        Text {
            objectName: "bmiNeedsHeightText"
            visible: !page.hasValue
            width: parent.width
            text: "Your BMI needs your height. Set it in Settings, under Personal Details."
            Accessible.role: Accessible.StaticText; Accessible.name: text
            wrapMode: Text.WordWrap
            font.family: Fonts.family
            font.pixelSize: Fonts.body
            color: Colors.primaryColor
        }
        BMIIndicator {
            width: parent.width
            bmiValue: page.hasValue ? page.bmiValue : 0
            showMarker: page.hasValue
        }
    }

    Flickable {
        id: scroll
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: body.implicitHeight + 24
        flickableDirection: Flickable.VerticalFlick
        // Only a text that does not fit scrolls (an idle flickable would still take the
        // back swipe from the screen edge).
        interactive: contentHeight > height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 16
            width: scroll.width - 32
            spacing: 0

            Item { width: 1; height: 16 }
            Text {
                text: "Disclaimer"
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                font.bold: true
                color: Colors.primaryColor
            }
            Item { width: 1; height: 8 }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                lineHeight: 1.15
                text: "As with most measures of health, BMI is not a perfect test. For example, results can be thrown off by pregnancy or high muscle mass, and it may not be a good measure of health for children or the elderly."
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: Colors.primaryColor
            }
            Item { width: 1; height: 16 }
            Text {
                text: "So then, why does BMI matter?"
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.headline
                font.bold: true
                color: Colors.primaryColor
            }
            Item { width: 1; height: 8 }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                lineHeight: 1.15
                text: page.whyBMIMatterText
                Accessible.role: Accessible.StaticText; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: Colors.primaryColor
            }
            Item { width: 1; height: 15 }
            AbstractButton {
                id: source
                objectName: "sourceLink"
                padding: 0
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Link
                Accessible.name: "Source"
                contentItem: Text {
                    text: "Source"
                    font.family: Fonts.family
                    font.pixelSize: Fonts.body
                    font.underline: true
                    color: source.activeFocus && InputMode.keyboard ? Colors.primaryColor : "gray"
                }
                background: Item {
                    FocusRing { shown: source.activeFocus; radius: 6 }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: page.openSource()
            }
        }
    }

    // Says so when no browser took the link, as the settings page's links do.
    NoticeToast {
        id: sourceNotice
        objectName: "sourceNotice"
        anchors.bottomMargin: 40
    }

    function openSource() {
        if (!UrlOpener.openUrl("https://www.cdc.gov/bmi/about/index.html"))
            sourceNotice.show("Source: no browser could open the page.")
    }
}
