#pragma once
// SOundsAsset: the game's three sound effects, authored once in content/audio/ and shared by
// the sound manager. A clip left empty plays nothing.

#include "platform/audio/audio_clip.hpp"
#include "platform/scene/asset.hpp"

class SOundsAsset : public ls::Asset {
    LS_OBJECT(SOundsAsset, ls::Asset, "SOundsAsset")
public:
    ls::Ref<ls::AudioClip> TrafficLightSfx; // the tick of every traffic light
    ls::Ref<ls::AudioClip> HornSound;       // a car knocking the player down
    ls::Ref<ls::AudioClip> Popsound;        // the bus taking its deciding passenger

    static void Reflect(ls::FieldTable<SOundsAsset>& t) {
        t.Field("TrafficLightSfx", &SOundsAsset::TrafficLightSfx)
            .Field("HornSound", &SOundsAsset::HornSound)
            .Field("Popsound", &SOundsAsset::Popsound);
    }
};
