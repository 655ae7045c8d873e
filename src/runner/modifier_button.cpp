/*
 * Passes each press and release to the input controller first, then to the callback bound for it.
 */
#include "runner/modifier_button.hpp"

#include "runner/input_controller.hpp"

void ModifierButton::OnEnable() {
    InputController = ::InputController::Instance;
}

::InputController* ModifierButton::Controller() {
    if (!InputController) InputController = ::InputController::Instance;
    return &*InputController;
}

void ModifierButton::OnPointerDown(ls::PointerEvent&) {
    Controller()->OnPointerDown();
    // Calling an empty std::function throws, so an unbound slot is skipped.
    if (ModiferMethodDown) ModiferMethodDown();
}

void ModifierButton::OnPointerUp(ls::PointerEvent&) {
    Controller()->OnPointerUp();
    if (ModifierMethodUp) ModifierMethodUp();
}
