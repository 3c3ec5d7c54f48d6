import QtQuick
import QtTest
import Brivo.Capture
import Brivo.Home
import Brivo.Services
import Brivo.Ui

// The popups and alerts the main view builds on demand, and the home page's steps page,
// built the same way (their file, with inputs bound to what the view hands them): whatever
// is handed to them after they are built is what they draw and act on, a list read from
// the day's model as much as a text or an object. (The tabs are checked in the main
// window.)
Item {
    id: top
    width: 390
    height: 844

    HomePreview { id: preview; preferences: Preferences }
    HomePreview { id: stepsPreview; preferences: Preferences; stepsAccess: true }

    // What the main view would hand the pages; changed by the tests once they are built.
    QtObject {
        id: handed
        property string awardText: "Keep going!"
        property string lostText: "Come back tomorrow."
        property QtObject deletion: firstDeletion
        property var cancelAction: () => handed.cancelled.push("first")
        property var cancelled: []
        property QtObject pathModel: firstPath
    }
    QtObject {
        id: firstDeletion
        property string errorMessage: "The food photos could not be deleted."
        function dismissError() {}
        function retry() {}
    }
    QtObject {
        id: secondDeletion
        property string errorMessage: "The profile could not be deleted."
        function dismissError() {}
        function retry() {}
    }
    PathModel { id: firstPath }
    PathModel { id: secondPath }

    Component {
        id: streakLoader
        OnDemandLoader {
            anchors.fill: parent
            page: "qrc:/qt/qml/Brivo/Engagement/StreakPopup.qml"
            inputs: ({ awardText: handed.awardText, lostText: handed.lostText, streak: preview.streak })
            wanted: true
        }
    }
    Component {
        id: deletionLoader
        OnDemandLoader {
            anchors.fill: parent
            page: "qrc:/qt/qml/Brivo/App/DeletionFailedAlert.qml"
            inputs: ({ deletion: handed.deletion })
            wanted: true
        }
    }
    Component {
        id: overlayLoader
        OnDemandLoader {
            anchors.fill: parent
            page: "qrc:/qt/qml/Brivo/Onboarding/DeleteAccountOverlay.qml"
            inputs: ({ cancelAction: handed.cancelAction, deleteAction: () => {} })
            wanted: true
        }
    }
    Component {
        id: popupLoader
        OnDemandLoader {
            anchors.fill: parent
            page: "qrc:/qt/qml/Brivo/Capture/LogFoodPopup.qml"
            inputs: ({ pathModel: handed.pathModel })
            wanted: true
        }
    }

    // As the home page hands the day's figures to its steps page.
    Component {
        id: stepsLoader
        OnDemandLoader {
            width: 390
            page: "qrc:/qt/qml/Brivo/Activity/StepsAndExerciseTab.qml"
            inputs: ({
                width: 390,
                stepsPermissionStatus: stepsPreview.dailyLogs.stepsPermissionStatus,
                selectedDaySteps: stepsPreview.dailyLogs.selectedDaySteps,
                weekSteps: stepsPreview.dailyLogs.weekSteps,
                selectedWeekdayIndex: stepsPreview.dailyLogs.selectedWeekdayIndex,
                exercises: stepsPreview.dailyLogs.exercises
            })
            wanted: true
        }
    }

    TestCase {
        name: "OnDemandPages"
        when: windowShown && inputReady.windowActive

        function texts(item, found) {
            if (!item || !item.visible)
                return found
            if (item.text !== undefined && item.font !== undefined)
                found.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                texts(item.children[i], found)
            return found
        }
        function shownNamed(item, name) {
            if (!item || !item.visible)
                return null
            if (item.Accessible.name === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = shownNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function shownNamedAll(item, name, found) {
            if (!item || !item.visible)
                return found
            if (item.objectName === name)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                shownNamedAll(item.children[i], name, found)
            return found
        }
        // The week's bars as drawn, oldest day first, as parts of their full height.
        function drawnBars(page) {
            const bars = shownNamedAll(page, "chartBar", [])
            // Each bar's day is the index of its place in the row.
            bars.sort((a, b) => a.parent.parent.index - b.parent.parent.index)
            return bars.map(bar => Math.round(bar.height / bar.parent.height * 100) / 100)
        }
        function handedBars(week) {
            const most = Math.max.apply(null, week)
            return week.map(count => most < 1 ? 0 : Math.round(count / most * 100) / 100)
        }

        // The steps page draws the week it is handed now: the day's model hands the same
        // list, read again with the new day's counts.
        function test_stepsPageDrawsTheWeekItIsHanded() {
            const logs = stepsPreview.dailyLogs
            // The preview's store and health file open before its first read: on a busy
            // machine that takes longer than a check's usual wait.
            tryVerify(() => !logs.loading && logs.stepsGranted && logs.selectedDaySteps === 9100, 20000)
            const loader = createTemporaryObject(stepsLoader, top)
            verify(loader.item)
            compare(drawnBars(loader.item), [0.6, 0.81, 0.3, 1, 0.73, 0.5, 0.88])
            compare(drawnBars(loader.item), handedBars(logs.weekSteps))
            verify(texts(loader.item, []).indexOf("9100") >= 0)

            stepsPreview.selectedDay.dayOffset = -1
            tryVerify(() => !logs.loading && logs.selectedDaySteps === 5200, 20000)
            const yesterday = handedBars(logs.weekSteps)
            verify(yesterday[6] === 0.5, JSON.stringify(yesterday))
            compare(drawnBars(loader.item), yesterday)
            verify(texts(loader.item, []).indexOf("5200") >= 0)
            stepsPreview.selectedDay.dayOffset = 0
            tryVerify(() => !logs.loading && logs.selectedDaySteps === 9100, 20000)
        }

        // The streak popup draws the message it is handed now.
        function test_streakPopupDrawsItsTexts() {
            const loader = createTemporaryObject(streakLoader, top)
            verify(loader.item)
            const first = texts(loader.item, [])
            verify(first.indexOf("Keep going!") >= 0 || first.indexOf("Come back tomorrow.") >= 0, first.join("|"))
            handed.awardText = "On fire!"
            handed.lostText = "Start again today."
            const then = texts(loader.item, [])
            verify(then.indexOf("On fire!") >= 0 || then.indexOf("Start again today.") >= 0, then.join("|"))
            verify(then.indexOf("Keep going!") < 0 && then.indexOf("Come back tomorrow.") < 0)
            handed.awardText = "Keep going!"
            handed.lostText = "Come back tomorrow."
        }

        // The failed-deletion alert shows the error of the deletion it is handed now.
        function test_deletionAlertShowsItsDeletion() {
            const loader = createTemporaryObject(deletionLoader, top)
            verify(loader.item)
            loader.item.alert.open()
            tryCompare(loader.item.alert, "opened", true)
            verify(texts(loader.item.alert.contentItem, []).indexOf("The food photos could not be deleted.") >= 0)
            handed.deletion = secondDeletion
            verify(texts(loader.item.alert.contentItem, []).indexOf("The profile could not be deleted.") >= 0)
            loader.item.alert.close()
            handed.deletion = firstDeletion
        }

        // The delete-account overlay's "Cancel" runs the action it is handed now.
        function test_deleteOverlayRunsItsAction() {
            handed.cancelled = []
            const loader = createTemporaryObject(overlayLoader, top)
            verify(loader.item)
            handed.cancelAction = () => handed.cancelled.push("second")
            mouseClick(shownNamed(loader.item, "Cancel"))
            compare(handed.cancelled, ["second"])
            handed.cancelAction = () => handed.cancelled.push("first")
        }

        // The log-food popup pushes onto the path it is handed now.
        function test_logFoodPopupPushesOntoItsPath() {
            const loader = createTemporaryObject(popupLoader, top)
            verify(loader.item)
            handed.pathModel = secondPath
            CameraOpenStatusViewModel.showPopup = true
            mouseClick(findChild(loader.item, "popupCard_exercise"))
            tryCompare(secondPath, "count", 1)
            compare(firstPath.count, 0)
            secondPath.removeLast(1)
            handed.pathModel = firstPath
        }
    }
}
