/*
 * Turns a collider's contact into a skateboard ride for the player or a rival, told apart by tag.
 * The ride comes in two steps: ApplySkateBoard copies the speeds, then SetupSkateBoard records the
 * kind and makes this component the handler whose Move and Stop switch the animation. That order
 * matters, because the first step compares the kind that the second one writes. In button mode a
 * player's contact changes the look and binds the ride button, and both steps wait for its press.
 */
#include "modifiers/scate_board_modifier.hpp"

#include "hud/hud_manager.hpp"
#include "modifiers/modifier_effects.hpp"
#include "platform/physics/physics.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameConfig;

void ScateBoardModifier::OnContact(ls::Collider& other) {
    ls::GameObject& runner = other.GetGameObject();
    ls::Log::Debug(ls::Str("collided with ", runner.GetName()));
    ModifierEffects::TakeOnce(GetGameObject(), [&] {
        if (runner.CompareTag("player")) {
            auto& player = ModifierEffects::RunnerOf<PlayerV2>(runner);
            ModifierEffects::StartWindEffect();
            player.TurnOffAllModifiers();
            player.PunchIn();
            player.SkateBoardSkin->SetActive(true);
            if (GameConfig::Instance()->Gameplay.ShowModifierButtons) {
                AssignButons(player);
            } else {
                ApplySkateBoard(player);
                SetupSkateBoard(player);
            }
        } else if (runner.CompareTag("bot")) {
            auto& bot = ModifierEffects::RunnerOf<IOBots>(runner);
            ApplySkateBoard(bot);
            SetupSkateBoard(bot);
        }
    });
}

// ---- the player ---------------------------------------------------------------------------------

void ScateBoardModifier::ApplySkateBoard(PlayerV2& i_PlayerScript) {
    // Tests the kind left by the last setup. A player on a bicycle gets the puff and the new
    // speeds; one already on a skateboard gets neither, though SetupSkateBoard still runs and
    // makes the newer pick-up the handler.
    if (i_PlayerScript.PlayerEquipedModifer == PlayerV2::PlayerModifier::SkateBoard) return;
    ModifierEffects::ShowChangePuff(i_PlayerScript.GetGameObject());
    ModifierEffects::TakeSpeeds(GameConfig::Instance()->Gameplay.SkateBoardSpeed,
                                i_PlayerScript.Max_Speed, i_PlayerScript.AccelerationRate);
}

void ScateBoardModifier::SetupSkateBoard(PlayerV2& i_PlayerScript) {
    i_PlayerScript.ImodifiersInterface = this;
    i_PlayerScript.PlayerEquipedModifer = PlayerV2::PlayerModifier::SkateBoard;
    i_PlayerScript.ModifierReferences.Skateboard->SetActive(true);
    i_PlayerScript.Animator->SetTrigger("skateboard");
    i_PlayerScript.Injured = false;
}

void ScateBoardModifier::Move(PlayerV2& i_PlayerScript) {
    ls::Log::Debug("Move from skatboard called before condition ");
    // Acts once per change from stopped to moving, so repeated calls do not send the trigger again
    // and restart the animation.
    if (!i_PlayerScript.Stopped) return;
    i_PlayerScript.Animator->SetTrigger("skateboard");
    i_PlayerScript.Stopped = false;
}

void ScateBoardModifier::Stop(PlayerV2& i_PlayerScript) {
    if (i_PlayerScript.Stopped) return;
    i_PlayerScript.Animator->SetTrigger("skateidle");
    i_PlayerScript.Stopped = true;
}

void ScateBoardModifier::AssignButons(PlayerV2& playerScript) {
    if (!ModifierEffects::HasRideButton()) return;
    Setup(playerScript);
    ls::Ref<PlayerV2> player(&playerScript);
    ls::Ref<ScateBoardModifier> self(this);
    // The callbacks run after the contact has ended, so they hold Refs by value rather than
    // references to the caller's variables.
    ModifierEffects::BindRideButton(
        I_ScaleTime, [player] { ApplySkateBoard(*player); },
        [self, player] { self->SetupSkateBoard(*player); },
        [self, player] {
            self->Stop(*player);
            // Stop sends nothing when Stopped is already true, yet the press has started the ride
            // animation through SetupSkateBoard, which leaves Stopped as it was. This trigger
            // brings the idle animation in that case too.
            player->Animator->SetTrigger("skateidle");
        });
}

void ScateBoardModifier::Setup(PlayerV2&) {
    HUDManager::Instance()->ShowSkateBoard();
}

// ---- a rival ------------------------------------------------------------------------------------

void ScateBoardModifier::ApplySkateBoard(IOBots& i_PlayerScript) {
    // Unlike the player, a rival changes speed without a puff.
    if (i_PlayerScript.BotEquipedModifer == IOBots::Botmodifier::SkateBoard) return;
    ModifierEffects::TakeSpeeds(GameConfig::Instance()->Gameplay.SkateBoardSpeed,
                                i_PlayerScript.Max_Speed, i_PlayerScript.AccelerationRate);
}

void ScateBoardModifier::SetupSkateBoard(IOBots& i_PlayerScript) {
    i_PlayerScript.ImodifiersInterface = this;
    i_PlayerScript.BotEquipedModifer = IOBots::Botmodifier::SkateBoard;
    i_PlayerScript.ModifierReferences.Skateboard->SetActive(true);
    i_PlayerScript.Animator->SetTrigger("skateboard");
}

void ScateBoardModifier::Move(IOBots& ibot) {
    if (!ibot.Stopped) return;
    ibot.Animator->SetTrigger("skateboard");
    ibot.Stopped = false;
}

void ScateBoardModifier::Stop(IOBots& ibot) {
    if (ibot.Stopped) return;
    ibot.Animator->SetTrigger("skateidle");
    ibot.Stopped = true;
}
