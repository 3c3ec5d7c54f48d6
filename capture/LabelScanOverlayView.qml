import QtQuick
import Brivo.Capture

// The label frame: a window higher than wide under "Label Scanner".
ScanCutoutOverlay {
    heightRatio: 1.5
    title: QT_TR_NOOP("Label Scanner")
}
