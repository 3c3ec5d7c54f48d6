import QtQuick
import QtQuick.Controls.Basic
import Brivo.Home
import Brivo.Services
import Brivo.Ui

// The strip of day buttons: four swipeable pages of seven days, from 26 days ago to
// tomorrow, the page with today shown first. Tomorrow cannot be picked. The keyboard
// reaches the strip with one Tab stop on the shown page (the selected day, else today);
// Left and Right move day by day, Page Up and Page Down a week, across pages; Space or
// Enter picks the day. When the keyboard leaves the strip it shows the selected day's
// page again.
Item {
    id: root

    required property SelectedDayModel currentDay
    required property var weekStrings
    // The clock that says what today is, and the haptics of a pick.
    property AppEnvironment environment: null

    readonly property DaySelectBarModel model: bar

    // The first frame shows one page of days: the others are built just after it.
    FrameShown { id: frame }
    // What a screen reader says of the strip. Given once the first frame is up: no reader
    // reads that frame, and an item made accessible for it costs it a look-up of each class
    // the item is built from.
    Binding {
        target: frame.shown ? pages : null
        property: "Accessible.name"
        value: qsTr("Days, week %1 of 4").arg(pages.currentIndex + 1)
    }

    DaySelectBarModel {
        id: bar
        selectedDay: root.currentDay
        environment: root.environment
        weekStrings: root.weekStrings
        // The date turned under a day that had the keyboard: the keyboard stays on that day
        // in its new cell, so the next Space picks the day it was on, not the one that
        // moved into its place, and so does the keyboard a popup up at that moment gives
        // back as it closes. Today, when it was the day picked, stays today; a day that
        // left the strip hands the keyboard to the strip's stop.
        keyboardHere: pages.activeFocus
        onDaysMoved: days => {
            // The strip's stop: on the selected day's page, or today's when that day left.
            const selected = bar.selectedPage()
            const stopPage = selected >= 0 ? selected : 3
            const stop = 7 * stopPage + bar.tabStop(stopPage)
            const stays = root.currentDay && root.currentDay.dayOffset === 0
            const target = n => {
                const t = n === 26 && stays ? 26 : n - days
                return t >= 0 && t <= 26 ? t : stop
            }
            const from = [], to = []
            for (let n = 0; n <= 26; ++n) {
                const button = root.dayButton(n)
                const moved = root.dayButton(target(n))
                if (button && moved && moved !== button) {
                    from.push(button)
                    to.push(moved)
                }
            }
            FocusReturn.controlsMoved(from, to)
            const n = root.focusedDay()
            if (n >= 0 && target(n) !== n)
                root.focusDay(target(n))
        }
    }

    // The day button of the window's n-th day (0 the oldest, 26 today), or null while its
    // page is not built.
    function dayButton(n) {
        const pageItem = pageRepeater.itemAt(Math.floor(n / 7))
        return pageItem && pageItem.item ? pageItem.item.button(n % 7) : null
    }

    // The window's index (0 the oldest, 26 today) of the day button that has the keyboard,
    // or -1 when none of them has it.
    function focusedDay() {
        for (let n = 0; n <= 26; ++n) {
            const button = root.dayButton(n)
            if (button && button.activeFocus)
                return n
        }
        return -1
    }

    // Moves the keyboard to the n-th day of the window (0 the oldest, 26 today), showing
    // its page; tomorrow and days outside the window are not reached.
    function focusDay(n) {
        if (n < 0 || n > 26)
            return
        const p = Math.floor(n / 7)
        bar.currentPage = p
        const pageItem = pageRepeater.itemAt(p)
        const button = pageItem && pageItem.item ? pageItem.item.button(n % 7) : null
        if (button)
            button.forceActiveFocus(Qt.TabFocusReason)
    }

    function focusLeft() {
        const now = root.Window.activeFocusItem
        if (pages.activeFocus || !now || now === root.Window.contentItem)
            return
        const selected = bar.selectedPage()
        if (selected >= 0)
            bar.currentPage = selected
    }

    SwipeView {
        id: pages
        anchors.fill: parent
        clip: true
        focusPolicy: Qt.NoFocus
        activeFocusOnTab: false
        currentIndex: bar.currentPage
        onCurrentIndexChanged: bar.currentPage = currentIndex
        // The keyboard left the strip for another control: back to the selected day. (A
        // window that loses the focus keeps its page.)
        onActiveFocusChanged: if (!activeFocus) Qt.callLater(root.focusLeft)

        Repeater {
            id: pageRepeater
            model: 4
            Loader {
                id: page
                required property int index
                active: frame.shown || index === bar.currentPage

                sourceComponent: Row {
                    id: cells
                    function button(i) {
                        const cell = cellRepeater.itemAt(i)
                        return cell ? cell.button : null
                    }
                    anchors.fill: parent
                    anchors.leftMargin: 30
                    anchors.rightMargin: 30
                    readonly property real gap: (width - 7 * 30) / 6
                    spacing: gap

                    Repeater {
                        id: cellRepeater
                        model: 7
                        Item {
                            id: cell
                            required property int index
                            readonly property Item button: dayButton
                            readonly property int pageIndex: page.index
                            readonly property bool future: bar.isFuture(pageIndex, index)
                            readonly property bool today: bar.isToday(pageIndex, index)
                            // Re-read whenever the selection or the day moves.
                            readonly property bool selected: bar.revision >= 0 && bar.isSelected(pageIndex, index)
                            readonly property color tint: future ? "gray" : Colors.primaryColor
                            width: 30
                            height: cells.height

                            Column {
                                anchors.centerIn: parent
                                spacing: 12

                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: bar.revision >= 0 ? bar.letter(cell.pageIndex, cell.index) : ""
                                    font.family: Fonts.family
                                    font.pixelSize: Fonts.body
                                    font.weight: Font.Medium
                                    color: cell.tint
                                    // Its day button below reads the whole day to a screen reader.
                                    Accessible.ignored: true
                                    // The letter picks its day too; the day button is the control.
                                    MouseArea {
                                        anchors.fill: parent
                                        Accessible.ignored: true
                                        enabled: !cell.future
                                        onClicked: bar.select(cell.pageIndex, cell.index)
                                    }
                                }

                                AbstractButton {
                                    id: dayButton
                                    width: 28
                                    height: 28
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    enabled: !cell.future
                                    focusPolicy: Qt.StrongFocus
                                    // One Tab stop on the shown page; the focused day keeps
                                    // it while the arrows move the focus.
                                    activeFocusOnTab: activeFocus
                                                      || (!pages.activeFocus && cell.pageIndex === bar.currentPage
                                                          && bar.revision >= 0 && cell.index === bar.tabStop(cell.pageIndex))
                                    Accessible.name: (bar.revision >= 0 ? bar.accessibleName(cell.pageIndex, cell.index) : "")
                                                     + (cell.today ? ", today" : "")
                                                     + (cell.selected ? ", selected" : "")
                                    onClicked: bar.select(cell.pageIndex, cell.index)
                                    onActiveFocusChanged: if (activeFocus) bar.currentPage = cell.pageIndex
                                    Keys.onLeftPressed: root.focusDay(7 * cell.pageIndex + cell.index - 1)
                                    Keys.onRightPressed: root.focusDay(7 * cell.pageIndex + cell.index + 1)
                                    Keys.onPressed: event => {
                                        if (event.key === Qt.Key_PageUp)
                                            root.focusDay(Math.max(0, 7 * cell.pageIndex + cell.index - 7))
                                        else if (event.key === Qt.Key_PageDown)
                                            root.focusDay(Math.min(26, 7 * cell.pageIndex + cell.index + 7))
                                        else
                                            return
                                        event.accepted = true
                                    }

                                    background: Rectangle {
                                        radius: 14
                                        color: cell.selected ? "black" : "transparent"
                                        border.width: !cell.selected && cell.today ? 1 : 0
                                        border.color: Colors.primaryColor
                                        FocusRing {
                                            shown: dayButton.activeFocus
                                            radius: 17
                                        }
                                    }
                                    contentItem: Text {
                                        text: bar.revision >= 0 ? bar.dayNumber(cell.pageIndex, cell.index) : ""
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        font.family: Fonts.family
                                        font.pixelSize: Fonts.body
                                        font.weight: Font.Medium
                                        color: cell.selected ? "white" : cell.tint
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
