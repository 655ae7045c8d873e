#pragma once
// What the three pick-ups share: the wind streaks, the change puff, the speed copy, the shoe
// pair and the ride button. Kept here so each pick-up reads as its own list of steps.

#include <functional>

#include "core/game_config.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/log.hpp"

namespace ModifierEffects {

// Starts the wind streaks of the game manager; logs an error and goes on without them.
void StartWindEffect();
// A ChangePuff from the pool one unit above `runner` (the pool logs an exhausted kind).
void ShowChangePuff(const ls::GameObject& runner);
// Copies a Gameplay record into a runner's speed fields.
inline void TakeSpeeds(const BrindleSDK::ModifierProperties& record, float& maxSpeed,
                       float& accelerationRate) {
    maxSpeed = record.MaxSpeed;
    accelerationRate = record.AccelearationRate;
}
// Shows or hides both shoe models; an authored pair with fewer than two entries throws
// MissingReference naming `owner`.
void SetShoes(const std::vector<ls::Ref<ls::GameObject>>& shoes, bool active,
              std::string_view owner);
// The runner component of a tagged collider's object; throws MissingReference without one.
template <class T> T& RunnerOf(ls::GameObject& object) {
    T* runner = object.GetComponent<T>();
    if (!runner)
        throw ls::MissingReference(ls::Str("'", object.GetName(), "' (tag '", object.GetTag(),
                                           "') has no ", T::StaticType().Name));
    return *runner;
}
// Runs a contact's steps and then deactivates the pick-up, even when a step threw (a wrongly
// authored runner): a pick-up is taken once.
template <class F> void TakeOnce(ls::GameObject& pickUp, F&& steps) {
    try {
        steps();
    } catch (...) {
        pickUp.SetActive(false);
        throw;
    }
    pickUp.SetActive(false);
}

// Button mode needs the on-foot button (entry 0) and the ride button (entry 1) of
// HUDManager.ModifierButtons; false, with an error logged, when the HUD has fewer.
bool HasRideButton();
// Binds the ride button, replacing what it held: the press runs `apply`, pops the button to 3x
// and runs `setup`; the release runs `stop` and pops it to 2x; each pop takes `scaleTime`.
void BindRideButton(float scaleTime, std::function<void()> apply, std::function<void()> setup,
                    std::function<void()> stop);

} // namespace ModifierEffects
