#pragma once
// DopplerEffect: plays its object's own audio source on request, for authored bindings such as
// animation events (a passing car's whoosh).

#include "platform/audio/audio_source.hpp"

class DopplerEffect : public ls::Component {
    LS_OBJECT(DopplerEffect, ls::Component, "DopplerEffect")
public:
    void playSound();
    void Start() override;

    static void Reflect(ls::FieldTable<DopplerEffect>& t) {
        t.Field("player", &DopplerEffect::player);
    }

private:
    ls::Ref<ls::GameObject> player;       // the listening object; authored, nothing reads it
    ls::Ref<ls::AudioSource> audioSource; // its own object's source, taken before its first frame
};
