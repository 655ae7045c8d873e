#pragma once
// ModifierButton: one of the HUD's modifier buttons. A press or release acts on the level's
// InputController like one on the touch field (so the on-foot button also runs the player), then
// runs whatever callback a runner or a pick-up has bound to the button.

#include <functional>

#include "platform/scene/component.hpp"

class InputController;

class ModifierButton : public ls::Component {
    LS_OBJECT(ModifierButton, ls::Component, "ModifierButton")
public:
    using PointerEvents = std::function<void()>;

    // Plain slots: whoever binds the button replaces the previous callback.
    PointerEvents ModifierMethodUp;
    PointerEvents ModiferMethodDown;

    bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(ls::PointerEvent& event) override;
    void OnPointerUp(ls::PointerEvent& event) override;

    void OnEnable() override;

    static void Reflect(ls::FieldTable<ModifierButton>&) {}

private:
    // The controller of the level that was live when the button came on; taken anew when that
    // level is gone.
    ::InputController* Controller();

    ls::Ref<::InputController> InputController;
};
