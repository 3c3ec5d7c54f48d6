import QtQuick
import QtQuick.Window
import Brivo.App
import Brivo.Capture
import Brivo.Ui

// The app's one window, phone-sized, always in the light appearance.
Window {
    id: window
    width: 390
    height: 844
    // Below this some pages would overlap or clip.
    minimumWidth: 360
    minimumHeight: 640
    visible: true
    title: "Brivo"
    color: "white"

    readonly property Item container: container

    ContainerView {
        id: container
        anchors.fill: parent
        auth: AppContext.auth
    }
    FocusKeeper {}

    Component.onCompleted: { AppContext.notificationManager.updateNotificationStatus() }
}
