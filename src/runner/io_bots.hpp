#pragma once
// IOBots: a rival runner. It shares the player's speed model, pick-up handling and animation
// rules (RunnerMotion), but the game drives it: every physics step it runs while CanMove is set and
// coasts to a stop while it is cleared (red lights, car hits, the end of its path). At the end of
// its path it takes a seat in the bus; the bots taking the last seat lose the level for the player.

#include "runner/ibot_interface.hpp"
#include "runner/runner_motion.hpp"

class IOBots : public RunnerMotion {
    LS_OBJECT(IOBots, RunnerMotion, "IOBots")
public:
    // The kind of pick-up carried; always set and cleared together with ImodifiersInterface.
    using Botmodifier = RideKind;

    float WalkTimeToAnimate = 0; // authored; nothing reads it
    Botmodifier BotEquipedModifer = Botmodifier::None;
    // The bot may run; cleared by red lights, car hits and the end of its path.
    bool CanMove = false;
    InterfaceRef<IBotInterface> ImodifiersInterface;

    IOBots();

    // Drops the carried pick-up (a car hit it).
    void NoModifier() override;
    // Hides the ride models before a pick-up equips.
    void TurnOffAllModifiers();
    // For authoring: finds the skateboard model.
    void GetReferences();

    RideKind Ride() const override { return BotEquipedModifer; }
    bool HasGameStarted() const { return GameStarted; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void Reflect(ls::FieldTable<IOBots>& t);

private:
    bool MoveRide() override { return MoveRideOf(ImodifiersInterface); }
    void StopRide() override { ImodifiersInterface->Stop(*this); }
    void OnEndReached(double overshoot) override;
    void OnLevelLoaded();
    void OnlevelStarted();
    void DropSkateBoard();
    void DropBicycle();

    bool GameStarted = false;
};
