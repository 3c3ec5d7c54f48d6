import QtQuick
import QtQuick.Shapes
import Brivo.Ui
import Brivo.Food

// The meal card: the photo with the food's name, the app's banner, four nutrient tiles
// and, when there is one, the health score. The preview and the shared bitmap draw the
// same card; only the photo block's height differs.
Rectangle {
    id: card
    required property var model
    // The photo to show; empty shows the placeholder.
    property url photo: ""
    property real photoHeight: 300
    // False draws the photo while it loads (the preview); true waits for it (the bitmap).
    property bool photoAsynchronous: true
    readonly property bool photoReady: photoImage.status === Image.Ready

    implicitWidth: 374
    implicitHeight: column.implicitHeight + 16
    radius: 26
    color: Colors.inactiveColor

    Column {
        id: column
        x: 8
        y: 8
        width: card.width - 16
        spacing: 8

        Item {
            id: photoBlock
            width: parent.width
            height: card.photoHeight

            Rectangle {
                anchors.fill: parent
                radius: 18
                color: "black"
                opacity: 0.1
                anchors.topMargin: 1
                anchors.bottomMargin: -1
            }
            Rectangle {
                id: frame
                anchors.fill: parent
                radius: 18
                color: Colors.sliderGrayColor
                clip: true

                Image {
                    objectName: "placeholder"
                    anchors.centerIn: parent
                    width: 120
                    height: 100
                    visible: !card.photoReady
                    source: ImageAssets.url("ForkAndKnifeImage")
                    sourceSize: Qt.size(240, 200)
                    fillMode: Image.PreserveAspectFit
                }
                Image {
                    id: photoImage
                    objectName: "photo"
                    anchors.fill: parent
                    source: card.photo
                    asynchronous: card.photoAsynchronous
                    fillMode: Image.PreserveAspectCrop
                    visible: card.photoReady
                }
                Rectangle {
                    id: caption
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: captionRow.implicitHeight + 32
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Qt.rgba(217 / 255, 217 / 255, 217 / 255, 0) }
                        GradientStop { position: 0.5; color: Qt.rgba(30 / 255, 26 / 255, 36 / 255, 0.3) }
                        GradientStop { position: 1.0; color: Qt.rgba(30 / 255, 26 / 255, 36 / 255, 0.6) }
                    }
                    Row {
                        id: captionRow
                        x: 16
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 16
                        width: parent.width - 32
                        spacing: 5
                        Text {
                            objectName: "foodName"
                            Accessible.role: Accessible.StaticText; Accessible.name: text
                            text: card.model.name
                            textFormat: Text.PlainText
                            width: Math.min(implicitWidth, parent.width - servings.width - 5)
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Fonts.family
                            font.pixelSize: Fonts.title3
                            font.bold: true
                            color: "white"
                            anchors.bottom: parent.bottom
                        }
                        Text {
                            id: servings
                            objectName: "servings"
                            Accessible.role: Accessible.StaticText; Accessible.name: text
                            visible: text.length > 0
                            text: card.model.servingsText
                            textFormat: Text.PlainText
                            font.family: Fonts.family
                            font.pixelSize: Fonts.caption
                            font.bold: true
                            color: "white"
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 3
                        }
                    }
                }
            }
            // Rounds the photo's corners: each corner outside the 18-point arc is painted
            // in the card's own colour.
            Repeater {
                model: 4
                Shape {
                    id: corner
                    required property int index
                    // The square corner this shape fills, in its own 18-point box.
                    readonly property real px: index % 2 === 0 ? 0 : 18
                    readonly property real py: index < 2 ? 0 : 18
                    width: 18
                    height: 18
                    x: px === 0 ? 0 : photoBlock.width - 18
                    y: py === 0 ? 0 : photoBlock.height - 18
                    ShapePath {
                        strokeWidth: -1
                        fillColor: card.color
                        startX: corner.px; startY: corner.py
                        PathLine { x: 18 - corner.px; y: corner.py }
                        PathArc {
                            x: corner.px; y: 18 - corner.py
                            radiusX: 18; radiusY: 18
                            direction: corner.index === 1 || corner.index === 2 ? PathArc.Clockwise
                                                                               : PathArc.Counterclockwise
                        }
                        PathLine { x: corner.px; y: corner.py }
                    }
                }
            }
        }

        Image {
            objectName: "banner"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 17
            source: ImageAssets.url("BannerImage")
            sourceSize: Qt.size(120, 34)
        }

        Grid {
            columns: 2
            rowSpacing: 9
            columnSpacing: 8
            width: parent.width
            readonly property real tileWidth: (width - columnSpacing) / 2
            MacroStat { width: parent.tileWidth; name: "Calories"; imageName: "Calorie"; change: 0; value: card.model.calories; color: Colors.primaryColor; isPreviewForSharing: true }
            MacroStat { width: parent.tileWidth; name: "Carbs"; imageName: "Carbs"; change: 0; value: card.model.carbs; color: Colors.carbsColor; isPreviewForSharing: true }
            MacroStat { width: parent.tileWidth; name: "Protein"; imageName: "Protein"; change: 0; value: card.model.protein; color: Colors.proteinColor; isPreviewForSharing: true }
            MacroStat { width: parent.tileWidth; name: "Fat"; imageName: "Fat"; change: 0; value: card.model.fat; color: Colors.fatColor; isPreviewForSharing: true }
        }

        HealthRatingPanel {
            objectName: "healthPanel"
            visible: card.model.hasHealthScore
            width: parent.width
            healthScore: card.model.healthScore
        }
    }
}
