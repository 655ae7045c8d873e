// Registers this folder's component and asset types with the TypeRegistry.
#include "hud/hud_buttons.hpp"
#include "hud/hud_manager.hpp"
#include "hud/progress_bar.hpp"
#include "hud/settings_manager.hpp"
#include "platform/scene/reflect.hpp"

void RegisterHudTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(HUDManager::StaticType());
    registry.Register(HUDButtons::StaticType());
    registry.Register(SettingsManager::StaticType());
    registry.Register(ProgressBar::StaticType());
}
