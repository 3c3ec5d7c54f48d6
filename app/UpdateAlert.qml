import QtQuick
import Brivo.App
import Brivo.Ui

// The prompt that a newer version is out, with the way to its store page.
Item {
    id: root
    required property MainViewModel viewModel
    // The store page could not be opened.
    signal storePageFailed()

    AppAlert {
        objectName: "updateAlert"
        visible: root.viewModel.showingUpdateAlert
        title: "New version available"
        message: "There are new features available, please update your app"
        cancelText: "Later"
        confirmText: "Update"
        onCancelled: root.viewModel.showingUpdateAlert = false
        onConfirmed: {
            root.viewModel.showingUpdateAlert = false
            if (!root.viewModel.openAppStorePage())
                root.storePageFailed()
        }
    }
}
