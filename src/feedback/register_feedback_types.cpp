// Registers this folder's component and asset types with the TypeRegistry.
#include "feedback/doppler_effect.hpp"
#include "feedback/footprint.hpp"
#include "feedback/footsteps.hpp"
#include "feedback/haptics_manager.hpp"
#include "feedback/pool_manager.hpp"
#include "feedback/sound_manager.hpp"
#include "platform/scene/reflect.hpp"

void RegisterFeedbackTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(SOundsAsset::StaticType());
    registry.Register(SoundManager::StaticType());
    registry.Register(HapticsManager::StaticType());
    registry.Register(DopplerEffect::StaticType());
    registry.Register(Holders::StaticType());
    registry.Register(PoolManager::StaticType());
    registry.Register(Footsteps::StaticType());
    registry.Register(footprint::StaticType());
}
