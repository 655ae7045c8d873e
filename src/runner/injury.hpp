#pragma once
// Injury: car hits on the player's runner. A hit takes a carried pick-up away; on foot it injures
// the runner (injured speeds, no running for a moment, a short protection) until it heals; a hit
// on an injured, unprotected runner spawns a ragdoll copy where it stands. Adds the player's
// feedback: vibration, camera shake and the car's horn.

#include "platform/path/path_follower.hpp"
#include "platform/scene/template_ref.hpp"

class PlayerV2;

class Injury : public ls::Component {
    LS_OBJECT(Injury, ls::Component, "Injury")
public:
    // Seconds in which a held pointer cannot make an injured runner run.
    static constexpr float NoRunTime = 0.5f;
    static constexpr float HornVolume = 0.45f;
    static constexpr float ShakeIntensity = 5.0f;
    static constexpr float ShakeTime = 0.1f;

    ls::TemplateRef Ragdoll;     // what a fatal hit spawns; may be empty
    float CanbehitAgaomTime = 0; // protection after an injury: further hits are ignored

    // Authoring: takes the follower and the runner of this object; saved with the runner.
    void GetRef();

    bool IsProtected() const { return gothit; }

    void OnTriggerEnter(ls::Collider& other) override;

    static void Reflect(ls::FieldTable<Injury>& t);

private:
    void MakePlayerInjured();
    void MakePlayerDead();
    void CanmoveMethod();
    void PopAndShake();

    bool gothit = false;
    ls::Ref<ls::PathFollower> Spline; // saved for the tools; the runner's own follower is used
    ls::Ref<PlayerV2> PlayerV2Script;
};
