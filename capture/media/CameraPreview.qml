import QtQuick
import QtMultimedia
import Brivo.Media

// The live picture of the camera, cropped to fill, with the accepted code lit in white.
Item {
    id: preview
    required property CameraModel camera

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        Component.onCompleted: preview.camera.preview = output.videoSink
    }

    // One highlight at most: it moves with the bounds, never piles up.
    Rectangle {
        objectName: "barcodeOverlay"
        visible: preview.camera.hasBarcodeBounds
        readonly property rect bounds: preview.camera.barcodeBounds
        x: output.contentRect.x + bounds.x * output.contentRect.width
        y: output.contentRect.y + bounds.y * output.contentRect.height
        width: bounds.width * output.contentRect.width
        height: bounds.height * output.contentRect.height
        color: Qt.rgba(1, 1, 1, 0.5)
    }
}
