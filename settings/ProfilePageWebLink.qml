import QtQuick

// A settings row that hands its address to the desktop (a browser or the mail program).
ProfileRow {
    id: row
    required property url url
    // Opens the address; the settings page reports an address that did not open.
    required property var openAction
    onClicked: row.openAction(row.url, row.text)
}
