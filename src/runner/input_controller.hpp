#pragma once
// InputController: the hold-to-run state of the player's runner. Every frame it asks the runner
// to accelerate while a pointer is held and to coast otherwise, and counts how long the hold has
// lasted so the run animation only switches after PressedTimeToAnimate seconds.

#include "platform/scene/component.hpp"

class PlayerV2;

class InputController : public ls::Component {
    LS_OBJECT(InputController, ls::Component, "InputController")
public:
    // The controller of the current level: the last one created.
    static inline ls::Ref<InputController> Instance;

    double PressedTime = 0;
    float PressedTimeToAnimate = 0;
    bool Pressed = false;
    // False blocks running: the runner coasts even while the pointer is held (a car hit, the
    // end of the path).
    bool CanMove = true;
    ls::Ref<PlayerV2> PlayerCharacter;
    // All seats are taken: input drives nothing any more in this level.
    bool YouLose = false;

    // From the touch field and the modifier buttons. They stand beside Component's pointer hooks
    // of the same names (this object gets no UI pointer events), which stay visible here.
    using ls::Component::OnPointerDown;
    using ls::Component::OnPointerUp;
    void OnPointerDown();
    void OnPointerUp();

    bool IsGameStarted() const { return GameStarted; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(ls::FieldTable<InputController>& t) {
        t.Field("PressedTimeToAnimate", &InputController::PressedTimeToAnimate);
    }

private:
    void OnLevelLoad();
    void OnGameStarted();
    void OnLevelCompleted();
    void OnAllSeatsOccupied();

    bool GameStarted = false;
};
