import QtQuick
import Brivo.Backend
import Brivo.Home
import Brivo.Services
import Brivo.Ui

// The selected day's analyses in flight or failed, foods first: a card each. The home
// page builds this only once anything is pending, so a start with nothing pending never
// loads the cards.
Column {
    id: root

    required property PendingLogsViewModel pendingLogs
    required property SelectedDayModel selectedDay
    // The clock that says which day a card is of.
    required property AppEnvironment environment
    // Takes the cards' retry and delete requests.
    required property HomeViewModel home

    Repeater {
        model: PendingDayFilter {
            sourceModel: root.pendingLogs ? root.pendingLogs.pendingFoods : null
            selectedDay: root.selectedDay
            environment: root.environment
        }
        PendingLogView {
            required property var model
            width: root.width
            pendingLogs: root.pendingLogs
            itemId: model.itemId
            hasImage: model.hasImage
            loading: model.loading
            message: model.message
            progress: model.progress
            errorTitle: model.errorTitle
            errorMessage: model.errorMessage
            errorButtonLabel: model.errorButtonLabel
            onRetryRequested: root.home.retryFood(itemId)
            onDeleteRequested: root.home.deleteFood(itemId)
        }
    }
    Repeater {
        model: PendingDayFilter {
            sourceModel: root.pendingLogs ? root.pendingLogs.pendingExercises : null
            selectedDay: root.selectedDay
            environment: root.environment
        }
        PendingExerciseView {
            required property var model
            width: root.width
            itemId: model.itemId
            loading: model.loading
            message: model.message
            errorTitle: model.errorTitle
            errorMessage: model.errorMessage
            errorButtonLabel: model.errorButtonLabel
            onRetryRequested: root.home.retryExercise(itemId)
            onDeleteRequested: root.home.deleteExercise(itemId)
        }
    }
}
