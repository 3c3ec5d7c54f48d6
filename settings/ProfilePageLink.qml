import QtQuick

// A settings row that pushes its route value onto the navigation path.
ProfileRow {
    id: row
    required property var path
    required property var pathModel
    onClicked: {
        if (row.pathModel)
            row.pathModel.append(row.path)
    }
}
