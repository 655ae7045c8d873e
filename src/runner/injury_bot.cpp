#include "runner/injury_bot.hpp"

#include "core/game_config.hpp"
#include "platform/content/content.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/world.hpp"
#include "platform/tween/tween.hpp"
#include "runner/io_bots.hpp"
#include "traffic/cars.hpp"

using BrindleSDK::GameConfig;

void InjuryBot::Reflect(ls::FieldTable<InjuryBot>& t) {
    t.Field("Ragdoll", &InjuryBot::Ragdoll)
        .Field("CanbehitAgaomTime", &InjuryBot::CanbehitAgaomTime)
        .Field("Spline", &InjuryBot::Spline)
        .Field("IoBotScript", &InjuryBot::IoBotScript);
}

void InjuryBot::GetRef() {
    Spline = GetComponent<ls::PathFollower>();
    IoBotScript = GetComponent<IOBots>();
}

void InjuryBot::OnTriggerEnter(ls::Collider& other) {
    const ls::GameObject& hitter = other.GetGameObject();
    const bool isCar = hitter.CompareTag("car");
    if ((!isCar && !hitter.CompareTag("GhumnayWala")) || gothit) return;

    IOBots& bot = *IoBotScript;
    if (bot.Injured) {
        MakePlayerDead();
        return;
    }
    if (bot.BotEquipedModifer != IOBots::Botmodifier::None) {
        bot.NoModifier();
        return;
    }
    MakePlayerInjured();
    if (isCar) {
        ls::Ref<Cars> car = hitter.GetComponent<Cars>();
        car->Stop();
    }
}

void InjuryBot::MakePlayerInjured() {
    ls::Log::Debug("Bot Injured Called");
    IOBots& bot = *IoBotScript;
    bot.Injured = true;
    gothit = true;
    const auto& gameplay = GameConfig::Instance()->Gameplay;
    bot.AccelerationRate = gameplay.InjuredHuman.AccelearationRate;
    bot.Max_Speed = gameplay.InjuredHuman.MaxSpeed;
    bot.PathFollower->SetFollowSpeed(0);
    bot.CanMove = false;
    // A bot without an animator still gets its timers: it must not stay stuck.
    if (bot.Animator) bot.Animator->SetTrigger("stumble");

    // Unscaled, as for the player; dropped with the bot's level.
    ls::Tweens::DelayedCall(
        *this, NoRunTime, [this] { CanmoveMethod(); }, true);
    ls::Tweens::DelayedCall(
        *this, CanbehitAgaomTime, [this] { gothit = false; }, true);
    ls::Tweens::DelayedCall(
        *this, gameplay.HealingTime, [this] { IoBotScript->Heal(); }, true);
}

void InjuryBot::MakePlayerDead() {
    if (!Ragdoll) return;
    const ls::Transform& at = GetTransform();
    // Under the bot's parent, so the body goes with the level instead of lying in the next.
    ls::Instantiate(GetWorld(), Ragdoll, at.GetPosition(), at.GetRotation(), at.GetParent());
}

void InjuryBot::CanmoveMethod() {
    // A bot that reached the bus meanwhile has taken its seat: it must not run on at the door.
    if (IoBotScript->PathFollower->GetPercent() >= 1.0) return;
    IoBotScript->CanMove = true;
}
