import QtQuick
import Brivo.Ui
import Brivo.Ring

// The body of the medium calories-and-macronutrients card: the ring with the calories
// left (or over) and one row per macronutrient. It draws only what `widgetData` holds
// (the card data; `data` is taken by every Item).
Row {
    id: root

    // A DetailInfoWidgetData, or any object with its eight figures.
    required property var widgetData
    required property real circleSize
    readonly property alias figures: ring.figures
    // The width the card gives the view: the rows beside the ring take what is left, and
    // a figure too long for it is set smaller or cut, never drawn past the card.
    property real availableWidth: Infinity

    spacing: 20

    CaloriesLeftRing {
        id: ring
        width: root.circleSize
        height: root.circleSize
        anchors.verticalCenter: parent.verticalCenter
        totalCaloriesGoal: root.widgetData.totalCaloriesGoal
        caloriesLeft: root.widgetData.caloriesLeft
    }

    Column {
        id: rows
        readonly property real room: Math.max(0, root.availableWidth - root.circleSize - root.spacing)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        NutritionDetailView {
            consumed: root.widgetData.proteinConsumed
            goal: root.widgetData.proteinGoal
            name: "Protein"
            color: Colors.proteinColor
            imaage: "Lighting"
            availableWidth: rows.room
        }
        NutritionDetailView {
            consumed: root.widgetData.carbConsumed
            goal: root.widgetData.carbGoal
            name: "Carbs"
            color: Colors.carbsColor
            imaage: "Carbs"
            availableWidth: rows.room
        }
        NutritionDetailView {
            consumed: root.widgetData.fatConsumed
            goal: root.widgetData.fatGoal
            name: "Fats"
            color: Colors.fatColor
            imaage: "FatsOver"
            availableWidth: rows.room
        }
    }
}
