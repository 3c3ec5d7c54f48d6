import QtQuick
import QtQuick.Controls
import Brivo.Ui

// The first page: three slides with a picture above and a swipeable white card with
// each slide's text and three dots. Left and Right arrows change the slide.
Item {
    id: intro
    // Named for a screen reader by the slide on show.
    Accessible.role: Accessible.Pane
    Accessible.name: slides[page].title
    Accessible.description: slides[page].description

    // 0 first, 1 second, 2 third.
    property int page: 0
    readonly property var slides: [
        { title: "Calorie tracking made easy", description: "Just snap a quick photo of your meal and we'll do the rest" },
        { title: "In-depth nutrition analyses", description: "We will keep your informed about your food choices and their nutritional content" },
        { title: "Transform your body", description: "Today is the best time to start working toward your dream body" }
    ]

    Keys.onLeftPressed: if (pager.currentIndex > 0) pager.currentIndex -= 1
    Keys.onRightPressed: if (pager.currentIndex < 2) pager.currentIndex += 1

    Rectangle {
        id: pictureArea
        width: parent.width
        height: parent.height * 0.56
        color: "black"
        Repeater {
            model: 3
            IntroPicture {
                required property int index
                anchors.fill: parent
                slide: index
                opacity: intro.page === index ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
            }
        }
    }

    Rectangle {
        anchors.top: pictureArea.bottom
        anchors.topMargin: -15
        anchors.bottom: parent.bottom
        width: parent.width
        radius: 30
        color: "white"

        SwipeView {
            id: pager
            y: 40
            width: parent.width
            height: parent.height - 80
            currentIndex: intro.page
            onCurrentIndexChanged: intro.page = currentIndex
            clip: true
            focusPolicy: Qt.TabFocus
            // The slides themselves keep the keyboard, under their name, each time Tab
            // reaches them: the list inside would pass it on to the slide on show, an item
            // no reader knows (the page's Left and Right turn the slides).
            Component.onCompleted: contentItem.focus = false
            Accessible.name: qsTr("Introduction")
            // Turning a slide tells a reader what it says.
            Accessible.description: intro.slides[intro.page].title + ". " + intro.slides[intro.page].description
            Repeater {
                model: intro.slides
                Item {
                    required property var modelData
                    PageText {
                        x: 20
                        width: parent.width - 40
                        title: parent.modelData.title
                        description: parent.modelData.description
                    }
                }
            }
        }
        // The slides take the keyboard (Left and Right turn them), so they show the ring too.
        FocusRing {
            anchors.fill: pager
            // Inside the slides: the card reaches the window's edges.
            anchors.margins: 3
            shown: pager.activeFocus
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: pager.bottom
            spacing: 10
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    width: 10; height: 10; radius: 5
                    color: intro.page === index ? Colors.primaryColor : Colors.figmaGray
                    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
                }
            }
        }
    }
}
