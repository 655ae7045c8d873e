#pragma once
// SoundManager: the game's sounds. On its first frame it writes the first-run settings (music,
// vibration and effects on) and starts the music; traffic lights, cars and the bus ask it for
// their effects.

#include "feedback/sound_manager_base.hpp"
#include "feedback/sounds_asset.hpp"

class SoundManager : public SoundManagerBase {
    LS_OBJECT(SoundManager, SoundManagerBase, "SoundManager")
public:
    ls::Ref<SOundsAsset> SoundsAsset;

    // The light's tick, only when the effects source is silent (lights tick in chorus).
    void PlayTrafficLightSfx(float i_Volume);
    void PlayHorn(float i_Volume);
    void BusPop();

    void Start() override;

    static void Reflect(ls::FieldTable<SoundManager>& t) {
        t.Field("SoundsAsset", &SoundManager::SoundsAsset);
    }

private:
    // One clip of the asset; empty (so silent) when the asset itself is missing.
    ls::Ref<ls::AudioClip> Clip(ls::Ref<ls::AudioClip> SOundsAsset::*clip) const;
};
