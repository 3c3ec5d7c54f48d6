import QtQuick
import QtTest
import Brivo.Ui
import Brivo.Food

// The food pages' views: the nutrient tile's texts and badge, the health score panel's
// colour and bar, the ingredient card's two looks, and the detail page drawn from a food.
Item {
    id: top
    width: 390
    height: 844

    Component { id: macroStat; MacroStat {} }
    Component { id: healthPanel; HealthRatingPanel { width: 330 } }
    // Counts the taps a view gives.
    QtObject {
        id: fakeHaptics
        property int taps: 0
        function tap() { taps += 1 }
    }
    Component { id: ingredientCard; FoodIngredientCard { haptics: fakeHaptics } }

    TestCase {
        name: "FoodViews"
        when: windowShown && inputReady.windowActive

        function child(item, name) {
            return findChild(item, name)
        }

        function test_tile_data() {
            return [
                {tag: "calories, no badge", name: "Calories", value: 450, change: 0, text: "450", badge: ""},
                {tag: "carbs, up", name: "Carbs", value: 31, change: 12, text: "31g", badge: "+12"},
                {tag: "fat, down", name: "Fat", value: 0, change: -30, text: "0g", badge: "-30"},
            ]
        }
        function test_tile(data) {
            const tile = createTemporaryObject(macroStat, top, {name: data.name, imageName: data.name,
                                               change: data.change, value: data.value, color: "red"})
            compare(child(tile, "valueText").text, data.text)
            const badge = child(tile, "changeBadge")
            compare(badge.visible, data.badge !== "")
            if (data.badge !== "")
                compare(badge.children[0].text, data.badge)
            verify(child(tile, "editMark").visible)
        }

        function test_tileForSharingHasNoEditMark() {
            const tile = createTemporaryObject(macroStat, top, {name: "Protein", imageName: "Protein",
                                               change: 3, value: 20, color: "red", isPreviewForSharing: true})
            verify(!child(tile, "editMark").visible)
            verify(child(tile, "changeBadge").visible)
        }

        function test_healthPanel_data() {
            return [
                {tag: "3: red, 30 %", score: 3, color: Colors.healthScoreRedColor, fill: 0.3, text: "3/10"},
                {tag: "4: yellow", score: 4, color: Colors.healthScoreYellowColor, fill: 0.4, text: "4/10"},
                {tag: "7: green", score: 7, color: Colors.healthScoreGreenColor, fill: 0.7, text: "7/10"},
                {tag: "0: no fill", score: 0, color: Colors.healthScoreRedColor, fill: 0, text: "0/10"},
                {tag: "12: cut at the end", score: 12, color: Colors.healthScoreGreenColor, fill: 1, text: "12/10"},
            ]
        }
        function test_healthPanel(data) {
            const panel = createTemporaryObject(healthPanel, top, {healthScore: data.score})
            const fill = child(panel, "scoreFill")
            compare(child(panel, "scoreText").text, data.text)
            compare(Qt.colorEqual(fill.color, data.color), true)
            fuzzyCompare(fill.width / fill.parent.width, data.fill, 0.001)
            compare(fill.visible, data.fill > 0)
        }

        function test_ingredientCardLooks() {
            const card = createTemporaryObject(ingredientCard, top, {name: "Avocado", calories: 120, isAdded: true})
            verify(child(card, "removeMark").visible)
            verify(!child(card, "addStrip").visible)
            verify(!child(card, "ingredientCalories").font.strikeout)
            let toggles = 0
            card.toggleRequested.connect(() => { toggles += 1; card.isAdded = !card.isAdded })
            fakeHaptics.taps = 0
            mouseClick(card)
            compare(toggles, 1)
            compare(fakeHaptics.taps, 1)
            verify(!child(card, "removeMark").visible)
            verify(child(card, "addStrip").visible)
            verify(child(card, "ingredientCalories").font.strikeout)
            verify(card.height <= 128 && card.width <= 100)
            // Reachable from the keyboard as well.
            card.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(toggles, 2)
            verify(child(card, "removeMark").visible)
        }
    }
}
