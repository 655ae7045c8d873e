/*
 * Applies a randomly drawn colour scheme whenever OnLevelLoaded is raised, listening only between
 * OnEnable and OnDisable.
 */
#include "core/level_manager.hpp"

#include "core/game_manager_base.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/world.hpp"
#include "world/color_schemes_container.hpp"

using BrindleSDK::GameManagerBase;

void LevelManager::Reflect(ls::FieldTable<LevelManager>& t) {
    t.Field("CurrentLevel", &LevelManager::CurrentLevel)
        .Field("ColorSchemesContainer", &LevelManager::ColorSchemesContainer);
}

void LevelManager::OnEnable() {
    // The event is static and outlives this component, so OnDisable has to take the subscription
    // back with the same function and target.
    GameManagerBase::OnLevelLoaded.Subscribe<&LevelManager::OnLevelLoad>(this);
}

void LevelManager::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&LevelManager::OnLevelLoad>(this);
}

void LevelManager::OnLevelLoad() {
    // Drawn afresh on every load, restarts included, whatever the level number.
    ColorSchemescontainer& container = *ColorSchemesContainer;
    const int count = int(container.ColorSchemesList.size());
    // Stops before the draw, because an empty list has no index to pick.
    if (count == 0) {
        ls::Log::Error("LevelManager: ColorSchemesContainer '" + std::string(container.GetName()) +
                       "' has no schemes; the level keeps the colours it has");
        return;
    }
    container.SetColorScheme(GetWorld().GetRandom().Range(0, count));
}
