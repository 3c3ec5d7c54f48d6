import QtQuick
import Brivo.Home

// Renders the home page over a preview day (brivo-render --qml this file).
Item {
    id: root
    property bool withSamples: true

    HomePreview { id: preview; withSamples: root.withSamples }

    HomePage {
        anchors.fill: parent
        pendingViewModel: preview.pendingLogs
        pathModel: preview.pathModel
        selectedDay: preview.selectedDay
        dailyLogs: preview.dailyLogs
        streak: preview.streak
        widgets: null
    }
}
