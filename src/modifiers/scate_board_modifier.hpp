#pragma once
// ScateBoardModifier: the skateboard pick-up. The first runner to touch it rides it: faster top
// speed and acceleration, the board under its feet, the skate animations. With the HUD's
// modifier buttons on, the player's speed only changes once the ride button is pressed.

#include "platform/scene/component.hpp"
#include "runner/ibot_interface.hpp"
#include "runner/imodifiers.hpp"

class PlayerV2;
class IOBots;

class ScateBoardModifier : public ls::Component, public Imodifiers, public IBotInterface {
    LS_OBJECT(ScateBoardModifier, ls::Component, "ScateBoardModifier")
public:
    // Seconds of the ride button's pops.
    static constexpr float I_ScaleTime = 0.09f;

    // Speeds of the config's SkateBoardSpeed, unless the runner already rides a skateboard.
    static void ApplySkateBoard(PlayerV2& i_PlayerScript);
    static void ApplySkateBoard(IOBots& i_PlayerScript);
    // Makes this pick-up the runner's modifier: handler, kind, model, animation.
    void SetupSkateBoard(PlayerV2& i_PlayerScript);
    void SetupSkateBoard(IOBots& i_PlayerScript);
    // Button mode: shows the ride button and binds its press and release to this skateboard.
    void AssignButons(PlayerV2& playerScript);

    void OnContact(ls::Collider& other) override;
    void Move(PlayerV2& i_PlayerScript) override;
    void Stop(PlayerV2& i_PlayerScript) override;
    void Move(IOBots& ibot) override;
    void Stop(IOBots& ibot) override;

    void OnTriggerEnter(ls::Collider& other) override { OnContact(other); }

    static void Reflect(ls::FieldTable<ScateBoardModifier>&) {}

private:
    void Setup(PlayerV2& playerScript);
};
