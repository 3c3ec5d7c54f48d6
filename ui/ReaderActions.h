#pragma once

// One path for a screen reader's actions and the keyboard's. The accessibility Press and
// Toggle reach a button, radio button, check box or switch as Space does, and Increase and
// Decrease reach a slider, wheel or ruler as the key that raises or lowers it, so the
// control's own handler runs whichever way the user acted and every way leaves the same
// state. Left to itself, Qt Quick's Press does nothing on a button, its Toggle sets
// `checked` and its Increase sets `value` without the signals the page acts on.
//
// The actions of every control are hooked up here, when a reader first asks for the
// control: no control declares Accessible.onPressAction or the like of its own (a second
// handler would act twice).
namespace ReaderActions {
// Hooks up the controls of every window from now on; once per process, at start-up.
void install();
} // namespace ReaderActions
