#include "modifiers/pick_up.hpp"

#include <functional>

#include "core/game_config.hpp"
#include "core/game_manager.hpp"
#include "hud/hud_manager.hpp"
#include "platform/physics/physics.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"

using BrindleSDK::GameConfig;
using RideKind = RunnerMotion::RideKind;

// ---- what sets the three pick-ups apart ---------------------------------------------------------

// How a player's contact changes the look before the pick-up applies.
enum class PlayerLook {
    Fresh, // all ride models and skins off, a scale punch, then the pick-up's skin on
    Swap,  // only the ride models: this one on, the others off; the skin stays
};

struct PickUpRule {
    const char* Class; // the component type behind the rule
    RideKind Kind;
    BrindleSDK::ModifierProperties BrindleSDK::Gameplay::*Speeds;
    const char* RideTrigger; // on setup and when a stopped rider moves
    const char* IdleTrigger; // when a moving rider stops
    PlayerLook Look;
    ls::Ref<ls::GameObject> PlayerV2::*Skin; // switched on by a Fresh look
    bool Wind;                               // the wind streaks start on the player's contact
    bool ButtonMode;        // with ShowModifierButtons the ride button applies it, not contact
    bool ClearsRivalModels; // a rival's other ride models go before it equips
    bool PuffOnRival;       // a rival newly equipped shows the change puff too
};

namespace {

using BrindleSDK::Gameplay;

const PickUpRule kRules[] = {
    {"ScateBoardModifier", RideKind::SkateBoard, &Gameplay::SkateBoardSpeed, "skateboard",
     "skateidle", PlayerLook::Fresh, &PlayerV2::SkateBoardSkin, true, true, false, false},
    {"BicycleModifier", RideKind::Bicycle, &Gameplay::bicycleSpeed, "bicycle", "bicycleidle",
     PlayerLook::Swap, nullptr, false, false, false, true},
    {"ShoeModifer", RideKind::shoe, &Gameplay::shoeSpeed, "shoe", "shoe", PlayerLook::Fresh,
     &PlayerV2::SkateShoesSkin, false, false, true, false},
};

const PickUpRule& RuleOf(const ls::TypeInfo& type) {
    for (const PickUpRule& rule : kRules)
        if (type.Name == rule.Class) return rule;
    throw std::logic_error(ls::Str("no pick-up rule for ", type.Name));
}

// ---- helpers ------------------------------------------------------------------------------------

// The runner component of a tagged collider's object; throws MissingReference without one.
template <class T> T& RunnerOf(ls::GameObject& object) {
    T* runner = object.GetComponent<T>();
    if (!runner)
        throw ls::MissingReference(ls::Str("'", object.GetName(), "' (tag '", object.GetTag(),
                                           "') has no ", T::StaticType().Name));
    return *runner;
}

// Runs a contact's steps and then deactivates the pick-up, even when a step threw (a wrongly
// authored runner): a pick-up is taken once.
template <class F> void TakeOnce(ls::GameObject& pickUp, F&& steps) {
    try {
        steps();
    } catch (...) {
        pickUp.SetActive(false);
        throw;
    }
    pickUp.SetActive(false);
}

// Starts the wind streaks of the game manager; logs an error and goes on without them.
void StartWindEffect() {
    auto& wind = BrindleSDK::GameManager::Instance()->GloabalReferences.WindFieldEffect;
    if (!wind) {
        ls::Log::Error("GloabalReferences.WindFieldEffect is not set; no wind on the skateboard");
        return;
    }
    wind->Play();
}

// Button mode needs the on-foot button (entry 0) and the ride button (entry 1) of
// HUDManager.ModifierButtons; false, with an error logged, when the HUD has fewer.
bool HasRideButton() {
    const size_t count = HUDManager::Instance()->ModifierButtons.size();
    if (count >= 2) return true;
    ls::Log::Error(ls::Str("HUDManager.ModifierButtons has ", count,
                           " entries; the ride button (entry 1) is not bound"));
    return false;
}

// Binds the ride button, replacing what it held: the press runs `press` and pops the button to
// 3x between its two steps; the release runs `release` and pops it to 2x.
void BindRideButton(std::function<void()> apply, std::function<void()> setup,
                    std::function<void()> release) {
    const auto& ride = HUDManager::Instance()->ModifierButtons.at(1);
    ls::Ref<ls::RectTransform> rect = ride.RectTransformComponenet;
    ride.ModifierButtonComponent->ModiferMethodDown = [rect, apply, setup] {
        apply();
        HUDManager::Instance()->ShowScreen(rect, glm::vec3(3.0f), PickUp::I_ScaleTime);
        setup();
    };
    ride.ModifierButtonComponent->ModifierMethodUp = [rect, release] {
        release();
        HUDManager::Instance()->ShowScreen(rect, glm::vec3(2.0f), PickUp::I_ScaleTime);
    };
}

void RideMove(const PickUpRule& rule, RunnerMotion& runner) {
    if (!runner.Stopped) return;
    runner.Animator->SetTrigger(rule.RideTrigger);
    runner.Stopped = false;
}

void RideStop(const PickUpRule& rule, RunnerMotion& runner) {
    if (runner.Stopped) return;
    runner.Animator->SetTrigger(rule.IdleTrigger);
    runner.Stopped = true;
}

} // namespace

const PickUpRule& PickUp::Rule() const {
    return RuleOf(GetType());
}

// ---- contact ------------------------------------------------------------------------------------

void PickUp::OnContact(ls::Collider& other) {
    ls::GameObject& runner = other.GetGameObject();
    ls::Log::Debug(ls::Str("collided with ", runner.GetName()));
    TakeOnce(GetGameObject(), [&] {
        if (runner.CompareTag("player"))
            ContactPlayer(RunnerOf<PlayerV2>(runner));
        else if (runner.CompareTag("bot"))
            ContactRival(RunnerOf<IOBots>(runner));
    });
}

void PickUp::ContactPlayer(PlayerV2& player) {
    const PickUpRule& rule = Rule();
    if (rule.Wind) StartWindEffect();
    if (rule.Look == PlayerLook::Fresh) {
        player.TurnOffAllModifiers();
        player.PunchIn();
        (player.*rule.Skin)->SetActive(true);
    } else {
        for (RideKind kind : {RideKind::Bicycle, RideKind::SkateBoard, RideKind::shoe})
            player.ShowRideModel(kind, kind == rule.Kind);
    }
    if (rule.ButtonMode && GameConfig::Instance()->Gameplay.ShowModifierButtons) {
        AssignButons(player);
    } else {
        Apply(GetType(), player);
        Equip(player);
    }
}

void PickUp::ContactRival(IOBots& bot) {
    if (Rule().ClearsRivalModels) bot.TurnOffAllModifiers();
    Apply(GetType(), bot);
    Equip(bot);
}

// ---- equipping ----------------------------------------------------------------------------------

void PickUp::Apply(const ls::TypeInfo& kind, RunnerMotion& runner) {
    const PickUpRule& rule = RuleOf(kind);
    if (runner.Ride() == rule.Kind) return;
    if (!runner.IsRival() || rule.PuffOnRival) runner.ShowChangePuff();
    const BrindleSDK::ModifierProperties& speeds = GameConfig::Instance()->Gameplay.*rule.Speeds;
    runner.Max_Speed = speeds.MaxSpeed;
    runner.AccelerationRate = speeds.AccelearationRate;
}

void PickUp::Equip(PlayerV2& player) {
    const PickUpRule& rule = Rule();
    player.ImodifiersInterface = this;
    player.PlayerEquipedModifer = rule.Kind;
    player.ShowRideModel(rule.Kind, true);
    player.Animator->SetTrigger(rule.RideTrigger);
    // Taking a pick-up ends the player's injury (a rival's goes on).
    player.Injured = false;
}

void PickUp::Equip(IOBots& bot) {
    const PickUpRule& rule = Rule();
    // The kind first, so TurnOffAllModifiers also clears old shoe models.
    bot.BotEquipedModifer = rule.Kind;
    bot.ImodifiersInterface = this;
    if (rule.ClearsRivalModels) bot.TurnOffAllModifiers();
    bot.ShowRideModel(rule.Kind, true);
    bot.Animator->SetTrigger(rule.RideTrigger);
}

// ---- the runner's calls -------------------------------------------------------------------------

void PickUp::Move(PlayerV2& i_PlayerScript) {
    // The same line for all three pick-ups.
    ls::Log::Debug("Move from skatboard called before condition ");
    RideMove(Rule(), i_PlayerScript);
}

void PickUp::Stop(PlayerV2& i_PlayerScript) {
    RideStop(Rule(), i_PlayerScript);
}

void PickUp::Move(IOBots& ibot) {
    RideMove(Rule(), ibot);
}

void PickUp::Stop(IOBots& ibot) {
    RideStop(Rule(), ibot);
}

// ---- button mode --------------------------------------------------------------------------------

void PickUp::AssignButons(PlayerV2& playerScript) {
    if (!HasRideButton()) return;
    Setup(playerScript);
    ls::Ref<PlayerV2> player(&playerScript);
    ls::Ref<PickUp> self(this);
    const ls::TypeInfo& kind = GetType();
    BindRideButton([kind = &kind, player] { Apply(*kind, *player); },
                   [self, player] { self->Equip(*player); },
                   [self, player] {
                       self->Stop(*player);
                       player->Animator->SetTrigger(self->Rule().IdleTrigger);
                   });
}

void PickUp::Setup(PlayerV2&) {
    HUDManager::Instance()->ShowSkateBoard();
}
