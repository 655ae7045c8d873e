#pragma once
// Player: the older drag-to-steer controller kept beside the path runner. Once the level has
// started, each physics step it pulls its kinematic body's z toward the negated horizontal
// pointer movement of the touch field and turns the body about its vertical axis by that
// movement, at most maximumRotation degrees per step. No level ships with it.

#include "core/singleton.hpp"
#include "platform/physics/physics.hpp"
#include "runner/fixed_touch_field.hpp"

class Player : public BrindleSDK::Singleton<Player> {
    LS_OBJECT(Player, BrindleSDK::Singleton<Player>, "Player")
public:
    enum class GameState : int { none = 0, Gamestarted = 1, GameOver = 2 };

    float moveFactor = 0;      // authored; nothing reads it
    float lerpr = 0;           // position smoothing rate, per second
    float maximumRotation = 0; // degrees per physics step
    float Speed = 0;           // authored; nothing reads it
    // The first touch field of the scene, taken when this component becomes active.
    ls::Ref<FixedTouchField> touchField;

    GameState GetGameState() const { return m_GameState; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void Reflect(ls::FieldTable<Player>& t) {
        t.Field("moveFactor", &Player::moveFactor)
            .Field("lerpr", &Player::lerpr)
            .Field("maximumRotation", &Player::maximumRotation)
            .Field("Speed", &Player::Speed);
    }

private:
    void OnLevelStarted();

    GameState m_GameState = GameState::none;
    ls::Ref<ls::Rigidbody> m_Rigidbody;
};
