// Registers the level flow and storage types with the TypeRegistry.
#include "core/game_manager.hpp"
#include "core/game_manager_base.hpp"
#include "core/level.hpp"
#include "core/level_manager.hpp"
#include "core/storage_manager.hpp"
#include "core/storage_manager_base.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(BrindleSDK::GameManager)
LS_DEFINE_OBJECT(BrindleSDK::GameManagerBase)
LS_DEFINE_OBJECT(Level)
LS_DEFINE_OBJECT(LevelManager)
LS_DEFINE_OBJECT(StorageManager)
LS_DEFINE_OBJECT(StorageManagerBase)

void RegisterCoreFlowTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(BrindleSDK::GameManagerBase::StaticType());
    registry.Register(BrindleSDK::GameManager::StaticType());
    registry.Register(Level::StaticType());
    registry.Register(LevelManager::StaticType());
    registry.Register(StorageManagerBase::StaticType());
    registry.Register(StorageManager::StaticType());
}
