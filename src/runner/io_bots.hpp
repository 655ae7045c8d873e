#pragma once
// IOBots: a rival runner. It uses the player's speed model, pick-up handling and animation rules,
// but the game drives it: every physics step it runs while CanMove is set and coasts to a stop
// while it is cleared (red lights, car hits, the end of its path). At the end of its path it
// takes a seat in the bus; the bots taking the last seat lose the level for the player.

#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/path/path_follower.hpp"
#include "runner/ibot_interface.hpp"

class IOBots : public ls::Component {
    LS_OBJECT(IOBots, ls::Component, "IOBots")
public:
    // The kind of pick-up carried; always set and cleared together with ImodifiersInterface.
    enum class Botmodifier { None = 0, SkateBoard = 1, Bicycle = 2, shoe = 3 };

    // The ride models on the bot; Bicycle may be absent.
    struct ModifiersReferences {
        ls::Ref<ls::GameObject> Skateboard;
        ls::Ref<ls::GameObject> Bicycle;
        std::vector<ls::Ref<ls::GameObject>> shoe; // the two shoe models
        static void Reflect(ls::FieldTable<ModifiersReferences>& t);
    };

    // Seconds of the on-foot button's press feedback (the player's; bots leave the button alone).
    static constexpr float I_ScaleTime = 0.09f;

    float Max_Speed = 0;
    float AccelerationRate = 0;
    float DecellerationRate = 0;
    float WalkTimeToAnimate = 0; // authored; nothing reads it
    Botmodifier BotEquipedModifer = Botmodifier::None;
    // The animator shows standing (true) or moving (false).
    bool Stopped = false;
    bool Injured = false;
    // The bot may run; cleared by red lights, car hits and the end of its path.
    bool CanMove = false;
    ls::Ref<ls::Path> PathSpline;
    ls::Ref<ls::PathFollower> PathFollower;
    InterfaceRef<IBotInterface> ImodifiersInterface;
    ModifiersReferences ModifierReferences;
    ls::Ref<ls::Animator> Animator; // taken from the bot's own object, not authored

    // One acceleration step of one physics step.
    void Run(bool i_AnimateRun);
    // One coasting step of one physics step.
    void DecreaseSpeedGradually();
    // Shows the bot at rest; never changes speeds.
    void Stop();
    // Drops the carried pick-up (a car hit it).
    void NoModifier();
    // Ends an injury.
    void Heal();
    // Hides the ride models before a pick-up equips.
    void TurnOffAllModifiers();
    // For authoring: finds the skateboard model.
    void GetReferences();

    // The current speed (distance along the path per second); may be slightly below 0 at rest.
    float CurrentSpeed() const { return speed; }
    bool HasGameStarted() const { return GameStarted; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void Reflect(ls::FieldTable<IOBots>& t);

private:
    void DetermineRunType();
    void OnLevelLoaded();
    void OnlevelStarted();
    void OnEndReached(double overshoot);
    void TakeBotSpeeds();
    void ShowChangePuff();
    ls::GameObject& Shoe(size_t index) const;

    float speed = 0;
    float walktime = 0; // reset by Stop; nothing reads it
    bool GameStarted = false;
    bool m_EndReachedSubscribed = false;
};

LS_ENUM_NAMES(IOBots::Botmodifier, {IOBots::Botmodifier::None, "None"},
              {IOBots::Botmodifier::SkateBoard, "SkateBoard"},
              {IOBots::Botmodifier::Bicycle, "Bicycle"}, {IOBots::Botmodifier::shoe, "shoe"});
