/*
 * Turns presses into per-frame orders for the player's runner. The pointer methods record the
 * hold, game events subscribed while the component is enabled switch the flags, and Update acts on
 * both. PlayerCharacter is taken when the level starts, so each use of it sits behind GameStarted.
 */
#include "runner/input_controller.hpp"

#include "core/game_manager_base.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameManagerBase;

void InputController::Awake() {
    Instance = this;
}

void InputController::OnEnable() {
    GameManagerBase::OnLevelLoaded.Subscribe<&InputController::OnLevelLoad>(this);
    GameManagerBase::OnLevelStarted.Subscribe<&InputController::OnGameStarted>(this);
    GameManagerBase::OnLevelCompleted.Subscribe<&InputController::OnLevelCompleted>(this);
    GameManagerBase::AllSeatsOccupied.Subscribe<&InputController::OnAllSeatsOccupied>(this);
}

void InputController::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&InputController::OnLevelLoad>(this);
    GameManagerBase::OnLevelStarted.Unsubscribe<&InputController::OnGameStarted>(this);
    GameManagerBase::OnLevelCompleted.Unsubscribe<&InputController::OnLevelCompleted>(this);
    GameManagerBase::AllSeatsOccupied.Unsubscribe<&InputController::OnAllSeatsOccupied>(this);
}

void InputController::OnPointerDown() {
    Pressed = true;
    // Every new press puts the runner back on its own path.
    if (GameStarted) PlayerCharacter->SetSpline(nullptr);
}

void InputController::OnPointerUp() {
    Pressed = false;
    PressedTime = 0;
}

void InputController::Update() {
    // Set by OnAllSeatsOccupied and cleared by no method here, so neither Run nor coasting is
    // requested afterwards.
    if (YouLose) return;
    if (Pressed && CanMove) {
        if (GameStarted) {
            // Time is added before a strict comparison: with a threshold of 0.5 and frames of 0.25
            // s, the first two pass false and the third, at 0.75, passes true. A hold begun before
            // the level starts counts only from the start.
            PressedTime += double(GetWorld().Time().DeltaTime);
            PlayerCharacter->Run(PressedTime > double(PressedTimeToAnimate));
        }
    } else if (GameStarted) {
        PlayerCharacter->DecreaseSpeedGradually();
    }
}

void InputController::OnLevelLoad() {
    GameStarted = false;
}

void InputController::OnGameStarted() {
    GameStarted = true;
    PlayerCharacter = PlayerV2::Instance;
}

void InputController::OnLevelCompleted() {
    Pressed = false;
}

void InputController::OnAllSeatsOccupied() {
    YouLose = true;
}
