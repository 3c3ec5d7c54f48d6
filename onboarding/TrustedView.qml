import QtQuick
import QtQuick.Controls
import Brivo.Ui

// Social proof: the rating box, "made for people like you" and two testimonials. Coming
// on screen it asks for a rating once; Next opens three seconds later.
Flickable {
    id: page
    // Named for a screen reader: the page has the keyboard when its step comes on.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Give us rating")

    signal appeared()

    contentHeight: content.height + 20
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOff }
    Component.onCompleted: appeared()

    Column {
        id: content
        width: page.width
        spacing: 8
        Text { text: qsTr("Give us rating"); font.family: Fonts.family; font.pixelSize: Fonts.largeTitle; font.bold: true; Accessible.role: Accessible.Heading; Accessible.name: text }
        Rectangle {
            objectName: "ratingStars"
            width: parent.width; height: 94
            radius: 20
            // The stars read as the rating they draw: four whole and a faded fifth.
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("Rated 4.5 out of 5 stars")
            color: "transparent"
            border.width: 1
            border.color: Colors.borderColor
            Row {
                anchors.centerIn: parent
                spacing: 8
                Repeater {
                    model: 5
                    Star { required property int index; width: Fonts.largeTitle; height: Fonts.largeTitle; opacity: index === 4 ? 0.5 : 1 }
                }
            }
        }
        Item { width: 1; height: 52 }
        Column {
            width: parent.width
            spacing: 30
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 2
                text: qsTr("Brivo was made for\npeople like you")
                Accessible.role: Accessible.Heading; Accessible.name: text
                font.family: Fonts.family; font.pixelSize: Fonts.title1; font.bold: true
            }
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Image {
                    objectName: "trustedUsersImage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 72
                    width: height * 3
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(width * 2, height * 2)
                    source: ImageAssets.url("OnboardingTrustedUsersImage")
                }
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("+ 1000 Brivo people"); font.family: Fonts.family; font.pixelSize: Fonts.footnote; font.weight: Font.Medium; Accessible.role: Accessible.StaticText; Accessible.name: text }
            }
        }
        Item { width: 1; height: 52 }
        TrustedViewCard {
            name: "Megan Ortiz"
            review: "“I lost 15 lbs in 2 months! I was about to go on Ozempic but decided to give this app a shot and it worked :)“"
            profileImage: "OnboardingFaceImage1"
        }
        Item { width: 1; height: 2 }
        TrustedViewCard {
            name: "Daniel Brooks"
            review: "“The time I have saved by just taking pictures of my food has been invaluable. Time is money, and I've confidently saved hundreds of dollars.“"
            profileImage: "OnboardingFaceImage2"
        }
    }
}
