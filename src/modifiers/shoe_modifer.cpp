/*
 * Puts shoes on the player or rival that touches the pick-up, at the moment of contact and without
 * consulting ShowModifierButtons. The speeds are copied first, while the runner's kind still names
 * the earlier ride; then the setup writes the kind, takes over as handler and shows both models.
 * Move and Stop fire the same trigger, so for shoes they differ only in the Stopped value they
 * test and set.
 */
#include "modifiers/shoe_modifer.hpp"

#include "hud/hud_manager.hpp"
#include "modifiers/modifier_effects.hpp"
#include "platform/physics/physics.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameConfig;

void ShoeModifer::OnContact(ls::Collider& other) {
    ls::GameObject& runner = other.GetGameObject();
    ls::Log::Debug(ls::Str("collided with ", runner.GetName()));
    ModifierEffects::TakeOnce(GetGameObject(), [&] {
        if (runner.CompareTag("player")) {
            auto& player = ModifierEffects::RunnerOf<PlayerV2>(runner);
            player.TurnOffAllModifiers();
            player.PunchIn();
            player.SkateShoesSkin->SetActive(true);
            ApplyShoe(player);
            SetupShoe(player);
        } else if (runner.CompareTag("bot")) {
            auto& bot = ModifierEffects::RunnerOf<IOBots>(runner);
            // Runs while BotEquipedModifer still holds the earlier kind; SetupShoe calls it again
            // once the kind is shoe.
            bot.TurnOffAllModifiers();
            ApplyShoe(bot);
            SetupShoe(bot);
        }
    });
}

// ---- the player ---------------------------------------------------------------------------------

void ShoeModifer::ApplyShoe(PlayerV2& i_PlayerScript) {
    // A second pair leaves the speeds alone and shows no puff, but SetupShoe still runs and makes
    // the newer pick-up the handler.
    if (i_PlayerScript.PlayerEquipedModifer == PlayerV2::PlayerModifier::shoe) return;
    ModifierEffects::ShowChangePuff(i_PlayerScript.GetGameObject());
    ModifierEffects::TakeSpeeds(GameConfig::Instance()->Gameplay.shoeSpeed,
                                i_PlayerScript.Max_Speed, i_PlayerScript.AccelerationRate);
}

void ShoeModifer::SetupShoe(PlayerV2& i_PlayerScript) {
    i_PlayerScript.ImodifiersInterface = this;
    i_PlayerScript.PlayerEquipedModifer = PlayerV2::PlayerModifier::shoe;
    // Throws when the pair has fewer than two entries. Handler and kind are already set by then,
    // but the trigger and the end of the injury are skipped, and TakeOnce still deactivates the
    // pick-up before passing the exception on.
    ModifierEffects::SetShoes(i_PlayerScript.ModifierReferences.shoe, true,
                              i_PlayerScript.GetName());
    i_PlayerScript.Animator->SetTrigger("shoe");
    i_PlayerScript.Injured = false;
}

void ShoeModifer::Move(PlayerV2& i_PlayerScript) {
    ls::Log::Debug("Move from skatboard called before condition ");
    if (!i_PlayerScript.Stopped) return;
    i_PlayerScript.Animator->SetTrigger("shoe");
    i_PlayerScript.Stopped = false;
}

void ShoeModifer::Stop(PlayerV2& i_PlayerScript) {
    if (i_PlayerScript.Stopped) return;
    i_PlayerScript.Animator->SetTrigger("shoe");
    i_PlayerScript.Stopped = true;
}

void ShoeModifer::AssignButons(PlayerV2& playerScript) {
    if (!ModifierEffects::HasRideButton()) return;
    Setup(playerScript);
    ls::Ref<PlayerV2> player(&playerScript);
    ls::Ref<ShoeModifer> self(this);
    ModifierEffects::BindRideButton(
        I_ScaleTime, [player] { ApplyShoe(*player); }, [self, player] { self->SetupShoe(*player); },
        [self, player] { self->Stop(*player); });
}

void ShoeModifer::Setup(PlayerV2&) {
    HUDManager::Instance()->ShowSkateBoard();
}

// ---- a rival ------------------------------------------------------------------------------------

void ShoeModifer::ApplyShoe(IOBots& i_PlayerScript) {
    if (i_PlayerScript.BotEquipedModifer == IOBots::Botmodifier::shoe) return;
    ModifierEffects::TakeSpeeds(GameConfig::Instance()->Gameplay.shoeSpeed,
                                i_PlayerScript.Max_Speed, i_PlayerScript.AccelerationRate);
}

void ShoeModifer::SetupShoe(IOBots& i_PlayerScript) {
    // The bot's own order: the kind first, so TurnOffAllModifiers also clears old shoe models.
    i_PlayerScript.BotEquipedModifer = IOBots::Botmodifier::shoe;
    i_PlayerScript.ImodifiersInterface = this;
    // Must come before SetShoes: with the kind already shoe it clears shoe models too, so run
    // afterwards it would hide the pair just shown.
    i_PlayerScript.TurnOffAllModifiers();
    i_PlayerScript.Animator->SetTrigger("shoe");
    ModifierEffects::SetShoes(i_PlayerScript.ModifierReferences.shoe, true,
                              i_PlayerScript.GetName());
}

void ShoeModifer::Move(IOBots& ibot) {
    if (!ibot.Stopped) return;
    ibot.Animator->SetTrigger("shoe");
    ibot.Stopped = false;
}

void ShoeModifer::Stop(IOBots& ibot) {
    // A rival already stopped sends no trigger, so repeated calls do not restart its shoe
    // animation.
    if (ibot.Stopped) return;
    ibot.Animator->SetTrigger("shoe");
    ibot.Stopped = true;
}
