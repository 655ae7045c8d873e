#include "core/register_core_types.hpp"

#include "core/game_config.hpp"

void RegisterCoreTypes() {
    ls::TypeRegistry::Global().Register(BrindleSDK::GameConfig::StaticType());
}
