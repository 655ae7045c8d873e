#pragma once
// FixedTouchField: the play area's touch surface. It records presses, measures the pointer's
// frame-to-frame movement, refreshes the progress bar while the level runs and forwards presses
// and releases to the level's InputController once the level has started.

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"

class InputController;
class ProgressBar;

class FixedTouchField : public ls::Component {
    LS_OBJECT(FixedTouchField, ls::Component, "FixedTouchField")
public:
    // Pointer movement since the previous frame, in window pixels.
    glm::vec2 TouchDistance{0.0f};
    // Set by the first press and never cleared: from then on the field tracks the pointer.
    bool Pressed = false;

    bool IsGameStarted() const { return GameStarted; }

    bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(ls::PointerEvent& event) override;
    void OnPointerUp(ls::PointerEvent& event) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(ls::FieldTable<FixedTouchField>&) {}

protected:
    int PointerID = 0;
    glm::vec2 OldPointerPosition{0.0f};

private:
    void OnLevelLoad();
    void OnGameStarted();

    bool GameStarted = false;
    ls::Ref<::InputController> InputController;
    ls::Ref<::ProgressBar> ProgressBar;
};
