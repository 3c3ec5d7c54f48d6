import QtQuick
import Brivo.Ui
import Brivo.Platform

// Gives a light haptic tap the first time its page appears, if shouldVibrate is set
// then. Either way the page counts as appeared: setting the flag later gives no tap.
FirstAppear {
    required property bool shouldVibrate

    onAction: {
        if (shouldVibrate)
            Haptics.impact(Haptics.Light)
    }
}
