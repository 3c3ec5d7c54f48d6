#pragma once

// One path for a screen reader's actions and the keyboard's. The accessibility Press and
// Toggle reach a button, radio button, check box or switch as Space does, and Increase and
// Decrease reach a slider, wheel or ruler as the key that raises or lowers it, so the
// control's own handler runs whichever way the user acted and every way leaves the same
// state. Left to itself, Qt Quick's Press does nothing on a button, its Toggle sets
// `checked` and its Increase sets `value` without the signals the page acts on.
//
// A value a reader, a switch device or voice control sets straight through the value
// interface takes the same path too: it reaches the control's own pick(), the one way a
// value enters a wheel, the goal ruler or a slider, so its page hears it as it hears a key
// or a drag, and a value the control or its page refuses is not shown as taken. Left to
// itself, Qt Quick writes the control's `value`, which shows the value and tells the page
// nothing.
//
// Each control offers each of its actions once: Qt Quick lists a control's actions both
// by its role and by what is connected to its Accessible (Press twice on a button), so
// the interface a reader gets for an item is Qt Quick's own with the action list and the
// actions taken here. A progress bar also gives its figure as a value (its `value`
// between `minimumValue` and `maximumValue`), which Qt Quick gives only to a slider.
//
// The interfaces are made when a reader first asks for an item, never before: nothing of
// this runs while no reader does. No control declares Accessible.onPressAction or the
// like of its own (it would not be reached).
namespace ReaderActions {
// Takes the reader's interfaces of every window from now on; once per process, at start-up.
void install();
} // namespace ReaderActions
