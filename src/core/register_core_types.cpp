#include "core/register_core_types.hpp"

#include "core/game_config.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(BrindleSDK::GameConfig)

void RegisterCoreTypes() {
    ls::TypeRegistry::Global().Register(BrindleSDK::GameConfig::StaticType());
}
