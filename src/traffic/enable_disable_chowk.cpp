/*
 * Both trigger callbacks check for the "player" tag before touching `Chowk`, so other colliders
 * change nothing; its state follows the latest crossing, with no count of colliders inside.
 */
#include "traffic/enable_disable_chowk.hpp"

#include "platform/physics/physics.hpp"

void EnableDisableChowk::OnTriggerEnter(ls::Collider& other) {
    const ls::GameObject& object = other.GetGameObject();
    if (!object.CompareTag("player")) return;
    ls::Log::Debug(ls::Str("Collided with ", object.GetTag()));
    Chowk->SetActive(true);
}

void EnableDisableChowk::OnTriggerExit(ls::Collider& other) {
    const ls::GameObject& object = other.GetGameObject();
    if (!object.CompareTag("player")) return;
    ls::Log::Debug(ls::Str("Collided with ", object.GetTag()));
    Chowk->SetActive(false);
}
