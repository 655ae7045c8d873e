#include "runner/player_runner.hpp"

#include "core/extension_methods.hpp"
#include "core/game_config.hpp"
#include "core/game_manager.hpp"
#include "hud/hud_manager.hpp"
#include "platform/scene/world.hpp"
#include "platform/tween/tween.hpp"
#include "runner/input_controller.hpp"
#include "traffic/bus_controller.hpp"

using BrindleSDK::GameConfig;
using BrindleSDK::GameManager;
using BrindleSDK::GameManagerBase;

void PlayerV2::Reflect(ls::FieldTable<PlayerV2>& t) {
    t.Field("PlayerEquipedModifer", &PlayerV2::PlayerEquipedModifer)
        .Field("Animator", &PlayerV2::Animator)
        .Field("SkateBoardSkin", &PlayerV2::SkateBoardSkin)
        .Field("NormalSkin", &PlayerV2::NormalSkin)
        .Field("BicycleSkin", &PlayerV2::BicycleSkin)
        .Field("SkateShoesSkin", &PlayerV2::SkateShoesSkin)
        .Field("PunchScale", &PlayerV2::PunchScale)
        .Field("PunchEaseTime", &PlayerV2::PunchEaseTime)
        .Field("Punchase", &PlayerV2::Punchase);
}

PlayerV2::PlayerV2() : RunnerMotion(false, &BrindleSDK::Gameplay::Human) {}

// ---- lifecycle ----------------------------------------------------------------------------------

void PlayerV2::Awake() {
    Instance = this;
}

void PlayerV2::OnEnable() {
    GameManagerBase::AllSeatsOccupied.Subscribe<&PlayerV2::AllSeatsOccupied>(this);
    TakePathFollower();
    GameManagerBase::OnLevelLoaded.Subscribe<&PlayerV2::OnLevelLoaded>(this);
}

void PlayerV2::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&PlayerV2::OnLevelLoaded>(this);
    GameManagerBase::AllSeatsOccupied.Unsubscribe<&PlayerV2::AllSeatsOccupied>(this);
}

void PlayerV2::OnDestroy() {
    ls::Tweens::Kill(GetTransform());
}

// ---- path ---------------------------------------------------------------------------------------

void PlayerV2::SetSpline(ls::Ref<ls::Path> i_Spline) {
    ls::Path* target = i_Spline ? i_Spline.Get() : PathSpline.Get();
    // Without any path keep the follower where it is: an empty path would restart it.
    if (target) PathFollower->SetPath(target);
}

void PlayerV2::OnEndReached(double) {
    // Guarded apart: a level without a bus logs it, and the runner still stops and boards.
    ls::Guarded(this, "PlayerV2 StartBus", [] { BusController::Instance->StartBus(); });
    Stop();
    // Input no longer drives the runner in this level.
    if (auto* input = GetComponent<InputController>()) input->CanMove = false;
    // Boarded: the runner disappears, unless the bus left full and the level is lost.
    if (!GameManager::Instance()->GloabalReferences.LevelFailed) GetGameObject().SetActive(false);
}

// ---- pick-ups -----------------------------------------------------------------------------------

void PlayerV2::NoModifier() {
    switch (PlayerEquipedModifer) {
    case PlayerModifier::shoe:
        DropShoes();
        break;
    case PlayerModifier::Bicycle:
        ShowRideModel(RideKind::Bicycle, false);
        Animator->SetTrigger("idle");
        break;
    case PlayerModifier::SkateBoard:
        ShowRideModel(RideKind::SkateBoard, false);
        Animator->SetTrigger(Stopped ? "idle" : "run");
        break;
    case PlayerModifier::None:
        break;
    }
    PlayerEquipedModifer = PlayerModifier::None;
    if (ImodifiersInterface) {
        ShowChangePuff();
        TakeOnFootSpeeds();
        // speed itself stays: the follower runs at the on-foot top speed until the next step
        // that writes the follow speed.
        PathFollower->SetFollowSpeed(Max_Speed);
    }
    ImodifiersInterface.Reset();
    // The button is bound only in button mode; popping it in touch mode (a car taking the
    // player's shoes) would put a button on screen that does nothing.
    if (GameConfig::Instance()->Gameplay.ShowModifierButtons) PopOnFootButton(3.0f);
}

void PlayerV2::TurnOffAllModifiers() {
    HideRideModels();
    NormalSkin->SetActive(false);
    SkateBoardSkin->SetActive(false);
    BicycleSkin->SetActive(false);
}

// ---- punch --------------------------------------------------------------------------------------

void PlayerV2::PunchIn() {
    m_Punch.PunchIn(GetTransform(), PunchScale, PunchEaseTime, Punchase);
}

// ---- events and buttons -------------------------------------------------------------------------

void PlayerV2::OnLevelLoaded() {
    if (GameConfig::Instance()->Gameplay.ShowModifierButtons) AssignNoModifierButton();
    TakeOnFootSpeeds();
}

void PlayerV2::AllSeatsOccupied() {
    if (!Animator) return;
    Animator->SetTrigger("defeat");
    Animator->SetTrigger("empty");
    PathFollower->SetFollowSpeed(0);
}

void PlayerV2::AssignNoModifierButton() {
    auto& buttons = HUDManager::Instance()->ModifierButtons;
    if (buttons.empty()) {
        ls::Log::Error(
            "PlayerV2: HUDManager.ModifierButtons is empty; the on-foot button is not bound");
        return;
    }
    ls::Ref<PlayerV2> self(this);
    buttons[0].ModifierButtonComponent->ModiferMethodDown = [self] { self->NoModifier(); };
    buttons[0].ModifierButtonComponent->ModifierMethodUp = [self] { self->OnFootButtonUp(); };
}

void PlayerV2::OnFootButtonUp() {
    Stopped = true;
    Animator->SetTrigger("idle");
    PopOnFootButton(2.0f);
}

void PlayerV2::PopOnFootButton(float scale) {
    HUDManager* hud = HUDManager::Instance();
    if (hud->ModifierButtons.empty()) {
        ls::Log::Error("PlayerV2: HUDManager.ModifierButtons is empty; no on-foot button to pop");
        return;
    }
    hud->ShowScreen(hud->ModifierButtons[0].RectTransformComponenet, glm::vec3(scale), I_ScaleTime);
}

// ---- authoring ----------------------------------------------------------------------------------

void PlayerV2::GetReferences() {
    ModifierReferences.Skateboard =
        ExtensionMethods::FindDeepChild<ls::GameObject>(&GetTransform(), "skateboard");
    Animator = GetComponent<ls::Animator>();
}
