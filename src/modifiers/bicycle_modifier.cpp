/*
 * Puts the runner that touches the pick-up on a bicycle, with parallel overloads for the player
 * and for rivals. Contact goes through TakeOnce, and the runner's tag picks the branch; both call
 * ApplyBicycle, then SetupBicycle. That order matters: ApplyBicycle tests the equipped kind that
 * SetupBicycle writes, so swapping them would skip the puff and the new speeds. Move and Stop then
 * switch the animation through the runner's Stopped flag.
 */
#include "modifiers/bicycle_modifier.hpp"

#include "hud/hud_manager.hpp"
#include "modifiers/modifier_effects.hpp"
#include "platform/physics/physics.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameConfig;

void BicycleModifier::OnContact(ls::Collider& other) {
    ls::GameObject& runner = other.GetGameObject();
    ls::Log::Debug(ls::Str("collided with ", runner.GetName()));
    ModifierEffects::TakeOnce(GetGameObject(), [&] {
        // A runner tagged neither "player" nor "bot" matches no branch and gets no bicycle.
        if (runner.CompareTag("player")) {
            auto& player = ModifierEffects::RunnerOf<PlayerV2>(runner);
            // Only the ride models change: the rider keeps the skin it had.
            player.ModifierReferences.Bicycle->SetActive(true);
            player.ModifierReferences.Skateboard->SetActive(false);
            // SetShoes throws when the list has fewer than two shoes, which ends the mount here,
            // before speeds and handler change.
            ModifierEffects::SetShoes(player.ModifierReferences.shoe, false, player.GetName());
            ApplyBicycle(player);
            SetupBicycle(player);
        } else if (runner.CompareTag("bot")) {
            auto& bot = ModifierEffects::RunnerOf<IOBots>(runner);
            ApplyBicycle(bot);
            SetupBicycle(bot);
        }
    });
}

// ---- the player ---------------------------------------------------------------------------------

void BicycleModifier::ApplyBicycle(PlayerV2& i_PlayerScript) {
    // A player already riding keeps its speeds and gets no second puff; on contact SetupBicycle
    // still runs and makes the newly touched pick-up the handler.
    if (i_PlayerScript.PlayerEquipedModifer == PlayerV2::PlayerModifier::Bicycle) return;
    ModifierEffects::ShowChangePuff(i_PlayerScript.GetGameObject());
    ModifierEffects::TakeSpeeds(GameConfig::Instance()->Gameplay.bicycleSpeed,
                                i_PlayerScript.Max_Speed, i_PlayerScript.AccelerationRate);
}

void BicycleModifier::SetupBicycle(PlayerV2& i_PlayerScript) {
    i_PlayerScript.ImodifiersInterface = this;
    i_PlayerScript.PlayerEquipedModifer = PlayerV2::PlayerModifier::Bicycle;
    i_PlayerScript.ModifierReferences.Bicycle->SetActive(true);
    // Set here directly because Move sets it only for a stopped runner; a player mounting while
    // running would otherwise get no cycling trigger.
    i_PlayerScript.Animator->SetTrigger("bicycle");
    i_PlayerScript.Injured = false;
}

void BicycleModifier::Move(PlayerV2& i_PlayerScript) {
    ls::Log::Debug("Move from skatboard called before condition ");
    // Only the change from stopped to moving sets the trigger, so repeated calls while riding do
    // nothing.
    if (!i_PlayerScript.Stopped) return;
    i_PlayerScript.Animator->SetTrigger("bicycle");
    i_PlayerScript.Stopped = false;
}

void BicycleModifier::Stop(PlayerV2& i_PlayerScript) {
    if (i_PlayerScript.Stopped) return;
    i_PlayerScript.Animator->SetTrigger("bicycleidle");
    i_PlayerScript.Stopped = true;
}

void BicycleModifier::AssignButons(PlayerV2& playerScript) {
    if (!ModifierEffects::HasRideButton()) return;
    Setup(playerScript);
    // The callbacks are kept by the button after this call returns, so they capture these refs by
    // value; references to the locals would dangle.
    ls::Ref<PlayerV2> player(&playerScript);
    ls::Ref<BicycleModifier> self(this);
    ModifierEffects::BindRideButton(
        I_ScaleTime, [player] { ApplyBicycle(*player); },
        [self, player] { self->SetupBicycle(*player); },
        [self, player] {
            self->Stop(*player);
            player->Animator->SetTrigger("bicycleidle");
        });
}

void BicycleModifier::Setup(PlayerV2&) {
    HUDManager::Instance()->ShowSkateBoard();
}

// ---- a rival ------------------------------------------------------------------------------------

void BicycleModifier::ApplyBicycle(IOBots& i_PlayerScript) {
    if (i_PlayerScript.BotEquipedModifer == IOBots::Botmodifier::Bicycle) return;
    // Unlike the other pick-ups, a rival mounting a bicycle shows the puff too.
    ModifierEffects::ShowChangePuff(i_PlayerScript.GetGameObject());
    ModifierEffects::TakeSpeeds(GameConfig::Instance()->Gameplay.bicycleSpeed,
                                i_PlayerScript.Max_Speed, i_PlayerScript.AccelerationRate);
}

void BicycleModifier::SetupBicycle(IOBots& i_PlayerScript) {
    i_PlayerScript.ImodifiersInterface = this;
    i_PlayerScript.BotEquipedModifer = IOBots::Botmodifier::Bicycle;
    // Rivals may be authored without a bicycle model; they still ride at bicycle speed.
    if (i_PlayerScript.ModifierReferences.Bicycle)
        i_PlayerScript.ModifierReferences.Bicycle->SetActive(true);
    i_PlayerScript.Animator->SetTrigger("bicycle");
}

void BicycleModifier::Move(IOBots& ibot) {
    // Stop is the mirror image: each flips Stopped as it sets its trigger, so repeated calls to
    // either one have no further effect.
    if (!ibot.Stopped) return;
    ibot.Animator->SetTrigger("bicycle");
    ibot.Stopped = false;
}

void BicycleModifier::Stop(IOBots& ibot) {
    if (ibot.Stopped) return;
    ibot.Animator->SetTrigger("bicycleidle");
    ibot.Stopped = true;
}
