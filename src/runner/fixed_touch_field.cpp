/*
 * Turns presses on this object into a drag distance per frame and, once the level has started,
 * passes presses and releases on to the InputController. OnPointerDown sets the point the drag is
 * measured from, and Update moves that point along with the primary pointer. Loading a level
 * closes the GameStarted gate and starting it opens the gate again.
 */
#include "runner/fixed_touch_field.hpp"

#include "core/game_manager_base.hpp"
#include "hud/progress_bar.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/pointer_event.hpp"
#include "platform/ui/ui_input.hpp"
#include "runner/input_controller.hpp"

using BrindleSDK::GameManagerBase;

void FixedTouchField::OnEnable() {
    GameManagerBase::OnLevelLoaded.Subscribe<&FixedTouchField::OnLevelLoad>(this);
    GameManagerBase::OnLevelStarted.Subscribe<&FixedTouchField::OnGameStarted>(this);
}

void FixedTouchField::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&FixedTouchField::OnLevelLoad>(this);
    GameManagerBase::OnLevelStarted.Unsubscribe<&FixedTouchField::OnGameStarted>(this);
}

void FixedTouchField::OnPointerDown(ls::PointerEvent& event) {
    Pressed = true;
    PointerID = event.PointerId;
    OldPointerPosition = event.Position;
    // A press before the start is only recorded: the runner waits for a press after it.
    if (GameStarted) InputController->OnPointerDown();
}

void FixedTouchField::OnPointerUp(ls::PointerEvent&) {
    if (GameStarted) InputController->OnPointerUp();
}

void FixedTouchField::Update() {
    if (!Pressed) {
        TouchDistance = glm::vec2(0.0f);
        return;
    }
    // Guarded apart: a progress bar missing its image must not stop the pointer tracking.
    if (ProgressBar && GameStarted)
        ls::Guarded(this, "FixedTouchField UpdateProgressBar",
                    [this] { ProgressBar->UpdateProgressBar(); });
    // Without a UiInput system the position stays the old one and the distance is zero.
    glm::vec2 position = OldPointerPosition;
    if (const auto* input = GetWorld().GetSystem<ls::UiInput>())
        position = input->PointerPosition();
    // With the old x at 100 and the pointer now at 130 this gives 30; if the pointer then rests,
    // the next frame gives 0.
    TouchDistance = position - OldPointerPosition;
    OldPointerPosition = position;
}

void FixedTouchField::OnLevelLoad() {
    ProgressBar = ::ProgressBar::Instance();
    GameStarted = false;
}

void FixedTouchField::OnGameStarted() {
    GameStarted = true;
    // Fetched at the start of each level; the pointer handlers use it only while GameStarted is
    // set.
    InputController = ::InputController::Instance;
}
