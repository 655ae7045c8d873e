/*
 * Steps shared by the ride modifiers: wind, puff, shoes and the ride button's callbacks. A missing
 * wind effect or button entry is logged and skipped, while a short shoe list throws. Callers ask
 * HasRideButton before BindRideButton, whose at(1) throws when there are fewer than two entries.
 */
#include "modifiers/modifier_effects.hpp"

#include "core/game_manager.hpp"
#include "feedback/pool_manager.hpp"
#include "hud/hud_manager.hpp"

namespace ModifierEffects {

void StartWindEffect() {
    auto& wind = BrindleSDK::GameManager::Instance()->GloabalReferences.WindFieldEffect;
    if (!wind) {
        ls::Log::Error("GloabalReferences.WindFieldEffect is not set; no wind on the skateboard");
        return;
    }
    wind->Play();
}

void ShowChangePuff(const ls::GameObject& runner) {
    // One unit above the runner's position: a runner at (2, 0, 5) gets its puff at (2, 1, 5).
    PoolManager::Instance()->PoolItem(ePoolType::ChangePuff,
                                      runner.GetTransform().GetPosition() + glm::vec3(0, 1, 0));
}

void SetShoes(const std::vector<ls::Ref<ls::GameObject>>& shoes, bool active,
              std::string_view owner) {
    // Checked before either shoe changes, so a short list never leaves just one switched.
    if (shoes.size() < 2)
        throw ls::MissingReference(ls::Str(
            "'", owner, "': ModifierReferences.shoe needs two entries, has ", shoes.size()));
    shoes[0]->SetActive(active);
    shoes[1]->SetActive(active);
}

bool HasRideButton() {
    const size_t count = HUDManager::Instance()->ModifierButtons.size();
    if (count >= 2) return true;
    ls::Log::Error(ls::Str("HUDManager.ModifierButtons has ", count,
                           " entries; the ride button (entry 1) is not bound"));
    return false;
}

void BindRideButton(float scaleTime, std::function<void()> apply, std::function<void()> setup,
                    std::function<void()> stop) {
    const auto& ride = HUDManager::Instance()->ModifierButtons.at(1);
    ls::Ref<ls::RectTransform> rect = ride.RectTransformComponenet;
    // apply has to run before setup: the bicycle's apply returns early once setup has recorded the
    // new kind.
    ride.ModifierButtonComponent->ModiferMethodDown = [rect, scaleTime, apply, setup] {
        apply();
        HUDManager::Instance()->ShowScreen(rect, glm::vec3(3.0f), scaleTime);
        setup();
    };
    ride.ModifierButtonComponent->ModifierMethodUp = [rect, scaleTime, stop] {
        stop();
        HUDManager::Instance()->ShowScreen(rect, glm::vec3(2.0f), scaleTime);
    };
}

} // namespace ModifierEffects
