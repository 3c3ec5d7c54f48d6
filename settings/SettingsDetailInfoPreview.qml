import QtQuick
import Brivo.Ui
import Brivo.Settings

// The calories ring and the three macronutrient rows of the medium widget's picture.
// It draws the card the way the shared calories-and-macronutrients view does; when that
// view is in the app, this file gives way to it.
Row {
    id: root

    required property int totalCaloriesGoal
    required property int caloriesLeft
    required property real caloriesProgress
    required property int proteinConsumed
    required property int proteinGoal
    required property int carbConsumed
    required property int carbGoal
    required property int fatConsumed
    required property int fatGoal
    property real circleSize: 100

    spacing: 20

    Item {
        width: root.circleSize
        height: root.circleSize
        anchors.verticalCenter: parent.verticalCenter
        CircularProgressView {
            anchors.fill: parent
            progress: root.caloriesProgress
            thickness: 7
            color: Colors.accentColor
        }
        CaloriesLeftLabel {
            anchors.centerIn: parent
            caloriesLeft: root.caloriesLeft
        }
    }

    Column {
        spacing: 12
        anchors.verticalCenter: parent.verticalCenter
        NutritionDetailView {
            consumed: root.proteinConsumed; goal: root.proteinGoal
            name: qsTr("Protein"); color: Colors.proteinColor; imaage: "Lighting"
        }
        NutritionDetailView {
            consumed: root.carbConsumed; goal: root.carbGoal
            name: qsTr("Carbs"); color: Colors.carbsColor; imaage: "Carbs"
        }
        NutritionDetailView {
            consumed: root.fatConsumed; goal: root.fatGoal
            name: qsTr("Fats"); color: Colors.fatColor; imaage: "FatsOver"
        }
    }
}
