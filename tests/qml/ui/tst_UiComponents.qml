import QtQuick
import QtTest
import Brivo.Ui

// Every shared view of the ui module is created with its inputs and prints no warning.
Item {
    id: top
    width: 390
    height: 844

    TestCase {
        name: "UiComponents"
        when: windowShown && inputReady.windowActive

        function url(name) {
            return "qrc:/qt/qml/Brivo/Ui/" + name + ".qml"
        }

        function test_createsWithoutWarnings_data() {
            return [
                {tag: "CircularProgressView", props: {progress: 0.4, thickness: 6, color: "red", width: 80, height: 80}},
                {tag: "LoadingOverlay", props: {}},
                {tag: "ActivitySpinner", props: {color: "white"}},
                {tag: "TabDots", props: {currentPage: 1, totalPage: 3}},
                {tag: "NutritionDetailView", props: {consumed: 80, goal: 50, name: "Protein", color: "red", imaage: "Lighting"}},
                {tag: "VerticalSlider", props: {sliderValue: 0.3, width: 10, height: 195}},
                {tag: "UILabelWrapper", props: {text: "12", color: "white", strokeColor: "orange", strokeSize: 18, font: "Relative"}},
                {tag: "WifiErrorPage", props: {width: 390, height: 844}},
                {tag: "FixedButtonBar", props: {width: 390}},
                {tag: "CardButtonStyle", props: {width: 100, height: 40}},
                {tag: "ShrinkingButtonStyle", props: {width: 100, height: 40}},
                {tag: "PressScaleButton", props: {width: 100, height: 40}},
                {tag: "FocusRing", props: {shown: true}},
                {tag: "AppAlert", props: {title: "Title", message: "Message", cancelText: "Later", confirmText: "Update"}},
                {tag: "FrameShown", props: {}},
                {tag: "VibrateOnAppearModifier", props: {shouldVibrate: false}},
                {tag: "WheelPicker", props: {values: [1, 2, 3], value: 2, suffix: " kg", label: "Weight", width: 120, height: 200}},
                {tag: "HorizontalPicker", props: {existing: "120 lbs", base: 120, offset: -10, width: 342, height: 150}},
                {tag: "NumberBox", props: {label: "Calorie goal", text: "2,000", width: 300}},
                {tag: "OptionRow", props: {option: "Male", selected: true, width: 342}},
                {tag: "ChoiceButton", props: {selected: true, width: 100, height: 40}},
                {tag: "ToggleSwitch", props: {text: "Reminders", isOn: true}},
                {tag: "OnDemandLoader", props: {page: "qrc:/qt/qml/Brivo/Ui/TabDots.qml", inputs: {currentPage: 1, totalPage: 3}, wanted: true}},
                {tag: "AppMenu", props: {}},
                {tag: "AppMenuItem", props: {text: "Delete", destructive: true}},
                {tag: "FileChooser", props: {title: "Save", saveMode: true, fileName: "card.png", nameFilters: ["*.png"]}},
                {tag: "NoticeToast", props: {text: "Saved"}},
                {tag: "RateSlider", props: {from: 0.1, to: 1.5, rate: 1.0, width: 300}},
                {tag: "PointerBlocker", props: {}},
                {tag: "ReaderNotice", props: {text: "Meal saved"}},
            ]
        }

        function test_createsWithoutWarnings(data) {
            const before = qmlWarnings.count
            const component = Qt.createComponent(url(data.tag))
            compare(component.status, Component.Ready, component.errorString())
            const object = createTemporaryObject(component, top, data.props)
            verify(object, data.tag + " was not created")
            wait(0)
            compare(qmlWarnings.count, before, qmlWarnings.messages.slice(before).join("\n"))
        }

        function test_everyComponentIsListed() {
            // A new view added to the module must be added to the table above.
            const listed = test_createsWithoutWarnings_data().map(row => row.tag).sort()
            const shipped = qmlModuleFiles.qmlFiles("Ui").sort()
            compare(shipped, listed)
        }
    }
}
