// Registers this folder's component and asset types with the TypeRegistry.
#include "feedback/doppler_effect.hpp"
#include "feedback/footprint.hpp"
#include "feedback/footsteps.hpp"
#include "feedback/haptics_manager.hpp"
#include "feedback/pool_holders.hpp"
#include "feedback/pool_manager.hpp"
#include "feedback/pool_manager_base.hpp"
#include "feedback/sound_manager.hpp"
#include "feedback/sound_manager_base.hpp"
#include "feedback/sounds_asset.hpp"
#include "platform/scene/reflect.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(PoolManagerBase)
LS_DEFINE_OBJECT(SoundManagerBase)
LS_DEFINE_OBJECT(DopplerEffect)
LS_DEFINE_OBJECT(footprint)
LS_DEFINE_OBJECT(Footsteps)
LS_DEFINE_OBJECT(HapticsManager)
LS_DEFINE_OBJECT(Holders)
LS_DEFINE_OBJECT(PoolManager)
LS_DEFINE_OBJECT(SoundManager)
LS_DEFINE_OBJECT(SOundsAsset)

void RegisterFeedbackTypes() {
    // A new type needs both an LS_DEFINE_OBJECT line above and a Register call here.
    // SoundManagerBase and PoolManagerBase have only the definition, so this function does not
    // register them by themselves.
    auto& registry = ls::TypeRegistry::Global();
    // The one type here that SoundManager refers to by field: its SoundsAsset reference supplies
    // the clips, while the audio sources and the music track are fields of SoundManagerBase.
    registry.Register(SOundsAsset::StaticType());
    registry.Register(SoundManager::StaticType());
    registry.Register(HapticsManager::StaticType());
    registry.Register(DopplerEffect::StaticType());
    registry.Register(Holders::StaticType());
    registry.Register(PoolManager::StaticType());
    registry.Register(Footsteps::StaticType());
    registry.Register(footprint::StaticType());
}
