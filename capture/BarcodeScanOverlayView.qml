import QtQuick
import Brivo.Capture

// The barcode frame: a window wider than high under "Barcode Scanner".
ScanCutoutOverlay {
    heightRatio: 0.75
    title: QT_TR_NOOP("Barcode Scanner")
}
