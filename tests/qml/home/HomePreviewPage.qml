import QtQuick
import Brivo.Home
import Brivo.Services

// Renders the home page over a preview day (brivo-render --qml this file); `page` 1
// shows the steps and exercise card, `stepsAccess` false its connect cover.
Item {
    id: root
    property bool withSamples: true
    property bool stepsAccess: true
    property int page: 0

    HomePreview { id: preview; preferences: Preferences; withSamples: root.withSamples; stepsAccess: root.stepsAccess }

    HomePage {
        anchors.fill: parent
        pendingViewModel: preview.pendingLogs
        pathModel: preview.pathModel
        selectedDay: preview.selectedDay
        dailyLogs: preview.dailyLogs
        streak: preview.streak
        widgets: null
        environment: preview.environment
        services: preview.services
        currentPage: root.page
    }
}
