#pragma once
// Injury: car hits on the player's runner, by the rule every runner shares (RunnerInjury), with
// the player's feedback on top: vibration, camera shake and the car's horn. Input, not the
// runner, is held back while it is injured.

#include "runner/runner_injury.hpp"

class PlayerV2;

class Injury : public RunnerInjury {
    LS_OBJECT(Injury, RunnerInjury, "Injury")
public:
    static constexpr float HornVolume = 0.45f;
    static constexpr float ShakeIntensity = 5.0f;
    static constexpr float ShakeTime = 0.1f;

    Injury();

    // Authoring: takes the follower and the runner of this object; saved with the runner.
    void GetRef();

    static void Reflect(ls::FieldTable<Injury>& t);

private:
    RunnerMotion& Runner() const override;
    void SetCanMove(bool canMove) override;
    void OnInjured() override;
    void OnPickUpDropped() override;
    void OnCarStopped() override;
    void PopAndShake();

    ls::Ref<PlayerV2> PlayerV2Script;
};
