import QtQuick

// A settings row that runs an action.
ProfileRow {
    id: row
    // What a tap runs (AbstractButton keeps the name "action" for itself).
    required property var rowAction
    onClicked: row.rowAction()
}
