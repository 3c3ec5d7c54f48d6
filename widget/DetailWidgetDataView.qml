import QtQuick
import Brivo.Ui
import Brivo.Ring
import Brivo.Widget

// The medium widget with its figures: the calories card (it opens the app) and the two
// shortcut tiles ("Scan Food" and "Barcode" open the camera in that mode).
Row {
    id: root

    required property WidgetViewModel widget
    spacing: 0

    Rectangle {
        id: card
        objectName: "caloriesCard"
        width: 0.73 * root.width
        height: root.height
        color: "white"
        activeFocusOnTab: root.visible
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Open Brivo") + ", " + caloriesView.figures.caloriesText + " "
            + qsTr("Calories ") + caloriesView.figures.stateWord
        Accessible.onPressAction: root.widget.open("")
        Keys.onReturnPressed: root.widget.open("")
        Keys.onEnterPressed: root.widget.open("")
        Keys.onSpacePressed: root.widget.open("")

        MouseArea {
            anchors.fill: parent
            onClicked: root.widget.open("")
            Accessible.ignored: true
        }
        DetailInfoCaloriesView {
            id: caloriesView
            anchors.centerIn: parent
            widgetData: root.widget.figures
            circleSize: 0.274 * root.width
            availableWidth: card.width - 16
        }
        FocusRing { anchors.margins: 1 }
    }

    Column {
        width: 0.236 * root.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        WidgetTile {
            objectName: "scanFoodTile"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.224 * root.width
            height: 0.43 * root.height
            caption: qsTr("Scan Food")
            icon: "ScanFoodIcon"
            iconWidth: 16
            iconHeight: 16
            shadowRadius: 0.5
            link: root.widget.scanFoodLink
            onActivated: link => root.widget.open(link)
        }
        WidgetTile {
            objectName: "barcodeTile"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.224 * root.width
            height: 0.43 * root.height
            caption: qsTr("Barcode")
            icon: "BarcodeIcon"
            iconWidth: 18
            iconHeight: 15
            shadowRadius: 1.0
            link: root.widget.scanBarcodeLink
            onActivated: link => root.widget.open(link)
        }
    }
}
