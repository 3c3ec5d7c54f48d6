import QtQuick

// Lies under the controls of a sheet, popup or overlay, filling it, and takes every press
// (of any button), wheel turn and hover on its area, so that none reaches the page
// beneath: a click on a sheet's empty area does nothing. Give it onClicked where a click
// on it should act (a backdrop that closes its popup), checking mouse.button.
MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.AllButtons
    hoverEnabled: true
    Accessible.ignored: true
    onWheel: wheel => wheel.accepted = true
}
