#pragma once
// GloabalReferences: what the whole level reads through the game manager: the wind effect
// around the runner and the level's outcome flags, which the bus sets and every load clears.

#include "platform/render/particle_effect.hpp"

namespace BrindleSDK {

struct GloabalReferences {
    ls::Ref<ls::ParticleEffect> WindFieldEffect;
    bool LevelCompleted = false;
    bool LevelFailed = false;

    static void Reflect(ls::FieldTable<GloabalReferences>& t) {
        t.Field("WindFieldEffect", &GloabalReferences::WindFieldEffect)
            .Field("LevelCompleted", &GloabalReferences::LevelCompleted)
            .Field("LevelFailed", &GloabalReferences::LevelFailed);
    }
};

} // namespace BrindleSDK
