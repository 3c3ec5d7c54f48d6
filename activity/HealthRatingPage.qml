import QtQuick
import QtQuick.Controls
import Brivo.Ui
import Brivo.Activity

// Explains a food's health score: the verdict and explanation of its band, the score
// panel and the rating's three tips.
Rectangle {
    id: page

    required property var rating
    property var pathModel: null

    color: "white"
    // Named for a screen reader: the page itself has the keyboard when it opens.
    Accessible.role: Accessible.Pane
    Accessible.name: "Health Score"

    HealthScoreModel { id: band; score: page.rating.rating }

    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 72
        CircleButton {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            iconName: "ArrowLeft"
            Accessible.name: "Back"
            onClicked: if (page.pathModel) page.pathModel.removeLast(1)
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Only a page taller than the window scrolls (and so takes drags).
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; Accessible.name: "Scroll" }

        Column {
            id: content
            x: 25
            width: scroller.width - 50

            Item { width: 1; height: 40 }
            Text {
                text: "Health Score"
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family
                font.pixelSize: Fonts.largeTitle
                font.bold: true
                color: Colors.primaryColor
            }
            Item { width: 1; height: 40 }
            Text {
                width: parent.width
                text: band.verdict
                Accessible.role: Accessible.StaticText; Accessible.name: text
                wrapMode: Text.WordWrap
                font.family: Fonts.family
                font.pixelSize: Fonts.title2
                font.bold: true
                color: Colors.primaryColor
            }
            Item { width: 1; height: 10 }
            Text {
                width: parent.width
                text: band.explanation
                Accessible.role: Accessible.StaticText; Accessible.name: text
                wrapMode: Text.WordWrap
                font.family: Fonts.family
                font.pixelSize: Fonts.body
                color: Colors.primaryColor
            }
            Item { width: 1; height: 30 }
            HealthRatingPanel {
                width: parent.width
                healthScore: page.rating.rating
            }
            Item { width: 1; height: 50 }
            Repeater {
                model: [page.rating.tip1, page.rating.tip2, page.rating.tip3]
                Column {
                    required property string modelData
                    required property int index
                    width: content.width
                    HealthRatingTip { width: parent.width; tip: modelData }
                    Item {
                        visible: index < 2
                        width: parent.width
                        height: visible ? 49 : 0
                        Rectangle { y: 24; width: parent.width; height: 1; color: Colors.borderColor }
                    }
                }
            }
        }
    }
}
