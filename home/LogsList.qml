import QtQuick
import Brivo.Home
import Brivo.Ui

// The day's logged entries as a column of cards, in the order given: a food card or an
// exercise card per entry. Tapping one calls entryActivated with its row.
Column {
    id: root

    required property var logs
    signal entryActivated(int row)

    Repeater {
        model: root.logs
        Loader {
            id: row
            required property int index
            required property var model
            width: root.width
            sourceComponent: row.model.isFood ? foodCard : exerciseCard
            // A row the keyboard left for a page that hid it (a correction) takes the
            // keyboard again when it comes back.
            onLoaded: FocusReturn.arrived(item, item.focusKey)

            Component {
                id: foodCard
                FoodLogView {
                    readonly property string focusKey: String(row.model.entryId)
                    width: root.width
                    title: row.model.title
                    timeText: row.model.timeText
                    calories: row.model.calories
                    protein: row.model.protein
                    carbs: row.model.carbs
                    fats: row.model.fats
                    hasImage: row.model.hasImage
                    imageUrl: row.model.imageUrl
                    onClicked: root.entryActivated(row.index)
                }
            }
            Component {
                id: exerciseCard
                ExerciseLogView {
                    readonly property string focusKey: String(row.model.entryId)
                    width: root.width
                    title: row.model.title
                    timeText: row.model.timeText
                    calories: row.model.calories
                    isExternal: row.model.isExternal
                    badgeImage: row.model.badgeImage
                    intensityText: row.model.intensityText
                    duration: row.model.duration
                    onClicked: root.entryActivated(row.index)
                }
            }
        }
    }
}
