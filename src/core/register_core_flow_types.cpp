// Registers the level flow and storage types with the TypeRegistry.
#include "core/game_manager.hpp"
#include "core/level.hpp"
#include "core/level_manager.hpp"
#include "core/storage_manager.hpp"

void RegisterCoreFlowTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(BrindleSDK::GameManagerBase::StaticType());
    registry.Register(BrindleSDK::GameManager::StaticType());
    registry.Register(Level::StaticType());
    registry.Register(LevelManager::StaticType());
    registry.Register(StorageManagerBase::StaticType());
    registry.Register(StorageManager::StaticType());
}
