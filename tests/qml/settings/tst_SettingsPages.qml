import QtQuick
import QtTest
import Brivo.Services
import Brivo.Settings

// Every settings page opens in imperial and in metric units without a QML warning, and
// every control a keyboard can reach has an accessible name.
Item {
    id: top
    width: 390
    height: 844

    // The preferences only, and an empty environment: haptics, links, analytics and the
    // widget reload are skipped.
    SettingsServices {
        id: services
        preferences: Preferences
    }
    AppEnvironment { id: environment }

    Component {
        id: detailsModel
        PersonalDetailsViewModel {}
    }

    QtObject {
        id: fakePath
        property int count: 0
        function append(value) { count++ }
        function popTop() {}
    }

    TestCase {
        name: "SettingsPages"
        when: windowShown && inputReady.windowActive

        function url(name) {
            return "qrc:/qt/qml/Brivo/Settings/" + name + ".qml"
        }

        function pageProps() {
            return {
                link: null,
                services: services, environment: environment,
                pathModel: fakePath,
                dismissAction: function() {}
            }
        }

        function test_pages_data() {
            const pages = ["PersonalDetailsPage", "HeightWeightDetailsPage", "BirthdayDetailsPage",
                           "GenderDetailsPage", "UpdateGoalPage", "AdjustGoalsPage", "EditPlanMacroPage"]
            const rows = []
            for (const unit of ["imperial", "metric"]) {
                for (const page of pages)
                    rows.push({ tag: page + " " + unit, page: page, unit: unit, props: null })
                rows.push({ tag: "ProfilePage " + unit, page: "ProfilePage", unit: unit,
                            props: { auth: null, deleteAccount: { showingOverlay: false }, pathModel: fakePath,
                                     services: services, environment: environment } })
                rows.push({ tag: "DataCollectionForAutoGeneratePlanView " + unit,
                            page: "DataCollectionForAutoGeneratePlanView", unit: unit,
                            props: { services: services, environment: environment } })
            }
            return rows
        }

        function unnamedControls(item, found) {
            const focusable = item.activeFocusOnTab === true
                || (item.focusPolicy !== undefined && (item.focusPolicy & Qt.TabFocus) && item.enabled)
            if (focusable && item.visible && String(item.Accessible.name) === "")
                found.push(String(item))
            for (let i = 0; i < item.children.length; ++i)
                unnamedControls(item.children[i], found)
            if (item.contentItem && item.contentItem !== item && item.contentItem.parent !== item)
                unnamedControls(item.contentItem, found)
            return found
        }

        function test_pages(data) {
            Preferences.measurementType = data.unit
            const before = qmlWarnings.count
            const component = Qt.createComponent(url(data.page))
            compare(component.status, Component.Ready, component.errorString())
            const page = createTemporaryObject(component, top, data.props || pageProps())
            verify(page, data.tag)
            page.width = top.width
            page.height = top.height
            waitForRendering(page)
            compare(qmlWarnings.count, before, qmlWarnings.messages.slice(before).join("\n"))
            compare(unnamedControls(page, []), [])
        }

        // "Delete Account" only asks for the confirmation; nothing changes before it.
        function test_deleteAccountOnlyAsks() {
            const ask = createTemporaryQmlObject("import QtQml; QtObject { property bool showingOverlay: false }", top)
            Preferences.calorieGoal = 1700
            const component = Qt.createComponent(url("ProfilePage"))
            const page = createTemporaryObject(component, top, { auth: null, deleteAccount: ask, pathModel: fakePath, services: services, environment: environment })
            const row = findChild(page, "deleteAccountRow")
            row.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(ask.showingOverlay)
            compare(Preferences.calorieGoal, 1700)
            compare(fakePath.count, 0)
        }

        function test_burnedSwitchByKeyboard() {
            Preferences.isBurnedCalories = false
            const component = Qt.createComponent(url("ProfilePage"))
            const page = createTemporaryObject(component, top, { auth: null, deleteAccount: {}, pathModel: fakePath, services: services, environment: environment })
            const toggle = findChild(page, "burnedCaloriesSwitch")
            toggle.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(Preferences.isBurnedCalories)
            keyClick(Qt.Key_Return)
            verify(!Preferences.isBurnedCalories)
        }

        // Both previews draw the day handed in with the app's one calories ring: 2000 -
        // (900 - 300) left, the macronutrient rows from the same figures.
        function test_previewsDrawTheDay() {
            Preferences.calorieGoal = 2000
            Preferences.proteinGoal = 60
            const component = Qt.createComponent(url("ProfilePage"))
            const page = createTemporaryObject(component, top, {
                auth: null, deleteAccount: {}, pathModel: fakePath, services: services, environment: environment,
                summaryData: { totalCalories: 900, burnedCalories: 300, totalProtein: 70, totalCarbs: 0, totalFats: 0 }
            })
            const rings = []
            const collect = item => {
                if (item.figures !== undefined && item.totalCaloriesGoal !== undefined)
                    rings.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(page)
            compare(rings.length, 2)
            for (const ring of rings) {
                compare(ring.figures.caloriesText, "1400")
                compare(ring.figures.stateWord, "left")
                fuzzyCompare(ring.figures.progress, 0.3, 1e-9)
            }
            compare(page.viewModel.figures.proteinConsumed, "70")
            page.summaryData = { totalCalories: 2100, burnedCalories: 0, totalProtein: 0, totalCarbs: 0, totalFats: 0 }
            for (const ring of rings) {
                compare(ring.figures.caloriesText, "100")
                compare(ring.figures.stateWord, "over")
            }
        }

        // The questionnaire opens over the goals page and closes with the back button on
        // its first step, submitting nothing.
        // Switching to metric and saving, then back to imperial in the next visit, by
        // mouse and without turning a wheel, gives back the profile exactly (145 lb used
        // to come back as 146 lb).
        function test_unitSwitchesKeepUntouchedValues() {
            Preferences.measurementType = "imperial"
            Preferences.height = 66
            Preferences.weight = 145
            Preferences.goal = 150
            const details = createTemporaryObject(detailsModel, top, { services: services, environment: environment })
            const component = Qt.createComponent(url("HeightWeightDetailsPage"))
            for (let round = 0; round < 2; ++round) {
                for (const metric of [true, false]) {
                    const page = createTemporaryObject(component, top, {
                        link: details.heightWeightLink(), services: services, environment: environment, pathModel: fakePath,
                        dismissAction: function() {}
                    })
                    page.width = top.width
                    page.height = top.height
                    const unitSwitch = findChild(page, "unitSwitch")
                    mouseClick(unitSwitch)
                    compare(unitSwitch.checked, metric)
                    compare(findChild(page, metric ? "kgWheel" : "lbWheel").value, metric ? 66 : 145)
                    mouseClick(findChild(page, "saveChangesButton"))
                    compare(Preferences.measurementType, metric ? "metric" : "imperial")
                    page.destroy()
                }
            }
            compare(Preferences.weight, 145)
            compare(Preferences.goal, 150)
            compare(Preferences.height, 66)
        }

        // With "Gain weight" preselected the desired weight starts 10 lb over the current
        // one, and the rate step is headed "Gain Weight speed per week" over its range.
        function test_regenerationGoalSteps() {
            Preferences.measurementType = "imperial"
            Preferences.weight = 150
            const component = Qt.createComponent(url("DataCollectionForAutoGeneratePlanView"))
            const page = createTemporaryObject(component, top, { services: services, environment: environment })
            page.width = top.width
            page.height = top.height
            const next = findChild(page, "questionnaireNext")
            for (let i = 0; i < 3; ++i)
                mouseClick(next)
            tryVerify(() => findChild(page, "desiredWeight") !== null)
            compare(findChild(page, "desiredWeight").text, "160 lbs")
            mouseClick(next)
            tryVerify(() => findChild(page, "rateHeading") !== null)
            compare(findChild(page, "rateHeading").text, "Gain Weight speed per week")
            const labels = findChild(page, "rateRangeLabels")
            const texts = []
            for (let i = 0; i < labels.children.length; ++i)
                if (labels.children[i].text !== undefined)
                    texts.push(labels.children[i].text)
            compare(texts, ["0.2 lbs", "1.5 lbs", "3.0 lbs"])
        }

        // Flipping the unit of the weight step there and back by mouse, without turning
        // the wheel, keeps the stored weight as it was.
        function test_regenerationUnitFlipKeepsTheWeight() {
            Preferences.measurementType = "imperial"
            Preferences.weight = 145
            const component = Qt.createComponent(url("DataCollectionForAutoGeneratePlanView"))
            const page = createTemporaryObject(component, top, { services: services, environment: environment })
            page.width = top.width
            page.height = top.height
            mouseClick(findChild(page, "questionnaireNext"))
            tryVerify(() => findChild(page, "bodyUnitSwitch") !== null)
            const unitSwitch = findChild(page, "bodyUnitSwitch")
            for (let round = 0; round < 3; ++round) {
                mouseClick(unitSwitch)
                compare(page.viewModel.weight, 66)
                mouseClick(unitSwitch)
                compare(page.viewModel.weight, 145)
            }
            mouseClick(unitSwitch)
            compare(page.viewModel.weight, 66)
            compare(page.viewModel.currentWeight, 145)
        }

        function test_questionnaireOpensAndCloses() {
            Preferences.measurementType = "imperial"
            const component = Qt.createComponent(url("AdjustGoalsPage"))
            const page = createTemporaryObject(component, top, pageProps())
            const auto = findChild(page, "autoGenerateButton")
            mouseClick(auto)
            tryVerify(() => findChild(page, "questionnaireBack") !== null)
            verify(page.viewModel.showDataInputSteps)
            mouseClick(findChild(page, "questionnaireBack"))
            tryVerify(() => !page.viewModel.showDataInputSteps)
            verify(!page.viewModel.autoGenerateLoading)

            // From the keyboard: the questionnaire keeps it (Tab goes round its own
            // controls, never the goals page beneath), Esc steps back, and on the first
            // step closes, giving the keyboard back to "Auto Generate Goals".
            auto.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => findChild(page, "questionnaireNext") !== null)
            const questionnaire = findChild(page, "questionnaire")
            const inside = item => {
                for (let it = item; it; it = it.parent) {
                    if (it === questionnaire)
                        return true
                }
                return false
            }
            tryVerify(() => inside(page.Window.activeFocusItem))
            const seen = []
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = page.Window.activeFocusItem
                verify(inside(focused), "Tab left the questionnaire for " + focused)
                if (seen.indexOf(focused) < 0)
                    seen.push(focused)
            }
            verify(seen.indexOf(findChild(page, "questionnaireNext")) >= 0)
            verify(seen.indexOf(findChild(page, "questionnaireBack")) >= 0)
            keyClick(Qt.Key_Backtab)
            verify(inside(page.Window.activeFocusItem))

            mouseClick(findChild(page, "questionnaireNext"))
            keyClick(Qt.Key_Escape)
            verify(page.viewModel.showDataInputSteps)
            keyClick(Qt.Key_Left, Qt.AltModifier)
            tryVerify(() => !page.viewModel.showDataInputSteps)
            verify(!page.viewModel.autoGenerateLoading)
            tryCompare(page.Window, "activeFocusItem", auto)
        }
    }
}
