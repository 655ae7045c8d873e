// Registers this folder's component and asset types with the TypeRegistry.
#include "hud/hud_buttons.hpp"
#include "hud/hud_manager.hpp"
#include "hud/hud_manager_base.hpp"
#include "hud/progress_bar.hpp"
#include "hud/settings_manager.hpp"
#include "platform/scene/reflect.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(HUDButtons)
LS_DEFINE_OBJECT(HUDManager)
LS_DEFINE_OBJECT(HUDManagerBase)
LS_DEFINE_OBJECT(ProgressBar)
LS_DEFINE_OBJECT(SettingsManager)

void RegisterHudTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(HUDManager::StaticType());
    registry.Register(HUDButtons::StaticType());
    registry.Register(SettingsManager::StaticType());
    registry.Register(ProgressBar::StaticType());
}
