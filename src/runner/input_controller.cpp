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
    GameManagerBase::OnLevelLoaded.Subscribe(this, &InputController::OnLevelLoad);
    GameManagerBase::OnLevelStarted.Subscribe(this, &InputController::OnGameStarted);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &InputController::OnLevelCompleted);
    GameManagerBase::AllSeatsOccupied.Subscribe(this, &InputController::OnAllSeatsOccupied);
}

void InputController::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe(this, &InputController::OnLevelLoad);
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &InputController::OnGameStarted);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &InputController::OnLevelCompleted);
    GameManagerBase::AllSeatsOccupied.Unsubscribe(this, &InputController::OnAllSeatsOccupied);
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
    if (YouLose) return;
    if (Pressed && CanMove) {
        if (GameStarted) {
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
