/*
 * Looks up the object's audio source at start, for playSound to use.
 */
#include "feedback/doppler_effect.hpp"

#include "platform/scene/game_object.hpp"

void DopplerEffect::Start() {
    audioSource = GetComponent<ls::AudioSource>();
}

void DopplerEffect::playSound() {
    audioSource->Play();
}
