import QtQuick
import Brivo.Engagement
import Brivo.Home
import Brivo.Services

// Renders the streak popup over a preview streak (brivo-render --qml this file).
Item {
    id: root
    property bool lost: false

    HomePreview { id: preview; preferences: Preferences }

    StreakPopup {
        anchors.fill: parent
        awardText: "You’re on fire! Every day matters for hitting your goal!"
        lostText: "Don’t give up. Log your meals today to get back on track!"
        streak: preview.streak
        Component.onCompleted: {
            preview.streak.updateStreak()
            preview.streak.awardOrLost = !root.lost
        }
    }
}
