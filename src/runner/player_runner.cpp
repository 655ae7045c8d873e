#include "runner/player_runner.hpp"

#include "core/extension_methods.hpp"
#include "core/game_config.hpp"
#include "core/game_manager.hpp"
#include "feedback/pool_manager.hpp"
#include "hud/hud_manager.hpp"
#include "platform/scene/world.hpp"
#include "platform/tween/tween.hpp"
#include "runner/input_controller.hpp"
#include "traffic/bus_controller.hpp"

using BrindleSDK::GameConfig;
using BrindleSDK::GameManager;
using BrindleSDK::GameManagerBase;

void PlayerV2::ModifiersReferences::Reflect(ls::FieldTable<ModifiersReferences>& t) {
    t.Field("Skateboard", &ModifiersReferences::Skateboard)
        .Field("Bicycle", &ModifiersReferences::Bicycle)
        .Field("shoe", &ModifiersReferences::shoe);
}

void PlayerV2::Reflect(ls::FieldTable<PlayerV2>& t) {
    t.Field("Max_Speed", &PlayerV2::Max_Speed)
        .Field("AccelerationRate", &PlayerV2::AccelerationRate)
        .Field("DecellerationRate", &PlayerV2::DecellerationRate)
        .Field("PlayerEquipedModifer", &PlayerV2::PlayerEquipedModifer)
        .Field("Stopped", &PlayerV2::Stopped)
        .Field("Injured", &PlayerV2::Injured)
        .Field("PathSpline", &PlayerV2::PathSpline)
        .Field("ModifierReferences", &PlayerV2::ModifierReferences)
        .Field("Animator", &PlayerV2::Animator)
        .Field("SkateBoardSkin", &PlayerV2::SkateBoardSkin)
        .Field("NormalSkin", &PlayerV2::NormalSkin)
        .Field("BicycleSkin", &PlayerV2::BicycleSkin)
        .Field("SkateShoesSkin", &PlayerV2::SkateShoesSkin)
        .Field("PunchScale", &PlayerV2::PunchScale)
        .Field("PunchEaseTime", &PlayerV2::PunchEaseTime)
        .Field("Punchase", &PlayerV2::Punchase);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void PlayerV2::Awake() {
    Instance = this;
}

void PlayerV2::OnEnable() {
    GameManagerBase::AllSeatsOccupied.Subscribe(this, &PlayerV2::AllSeatsOccupied);
    PathFollower = GetComponent<ls::PathFollower>();
    // Subscribed once for the runner's life: a re-activated runner must not board twice.
    if (PathFollower && !m_EndReachedSubscribed) {
        PathFollower->OnEndReached.Subscribe(this, &PlayerV2::OnEndReached);
        m_EndReachedSubscribed = true;
    }
    if (PathFollower && !PathFollower->GetPath() && PathSpline)
        PathFollower->SetPath(PathSpline.Get());
    GameManagerBase::OnLevelLoaded.Subscribe(this, &PlayerV2::OnLevelLoaded);
}

void PlayerV2::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe(this, &PlayerV2::OnLevelLoaded);
    GameManagerBase::AllSeatsOccupied.Unsubscribe(this, &PlayerV2::AllSeatsOccupied);
}

void PlayerV2::OnDestroy() {
    ls::Tweens::Kill(GetTransform());
}

// ---- speed --------------------------------------------------------------------------------------

void PlayerV2::Run(bool i_AnimateRun) {
    if (!(speed < Max_Speed)) return;
    // No clamp: the last step may overshoot Max_Speed by one step, then growth stops.
    speed += AccelerationRate * GetWorld().Time().DeltaTime;
    PathFollower->SetFollowSpeed(speed);
    if (i_AnimateRun && Animator) DetermineRunType();
}

void PlayerV2::DetermineRunType() {
    if (PlayerEquipedModifer != PlayerModifier::None) {
        if (ImodifiersInterface) {
            ImodifiersInterface->Move(*this);
            ls::Log::Debug("Inside interface !=null case");
        }
        return;
    }
    if (Stopped) {
        Animator->SetTrigger(Injured ? "injuredrun" : "run");
        Stopped = false;
    }
}

void PlayerV2::DecreaseSpeedGradually() {
    if (speed > 0) {
        // The follower reads a negative speed as 0, so the last step stops the runner.
        speed -= DecellerationRate * GetWorld().Time().DeltaTime;
        PathFollower->SetFollowSpeed(speed);
    } else {
        Stop();
    }
}

void PlayerV2::Stop() {
    if (!Animator) return;
    switch (PlayerEquipedModifer) {
    case PlayerModifier::shoe:
        if (!Stopped) {
            Animator->SetTrigger("empty");
            Animator->SetTrigger("idle");
            Stopped = true;
        }
        break;
    case PlayerModifier::SkateBoard:
    case PlayerModifier::Bicycle:
        ImodifiersInterface->Stop(*this);
        break;
    case PlayerModifier::None:
        if (!Stopped) {
            Stopped = true;
            Animator->SetTrigger(Injured ? "injuredidle" : "idle");
        }
        break;
    }
}

void PlayerV2::TakeHumanSpeeds() {
    const auto& human = GameConfig::Instance()->Gameplay.Human;
    Max_Speed = human.MaxSpeed;
    AccelerationRate = human.AccelearationRate;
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

ls::GameObject& PlayerV2::Shoe(size_t index) const {
    const auto& shoes = ModifierReferences.shoe;
    if (index >= shoes.size())
        throw ls::MissingReference(ls::Str("PlayerV2 '", GetName(),
                                           "': ModifierReferences.shoe needs two entries, has ",
                                           shoes.size()));
    return *shoes[index];
}

void PlayerV2::NoModifier() {
    switch (PlayerEquipedModifer) {
    case PlayerModifier::shoe:
        Shoe(0).SetActive(false);
        Shoe(1).SetActive(false);
        Animator->SetTrigger("empty");
        break;
    case PlayerModifier::Bicycle:
        ModifierReferences.Bicycle->SetActive(false);
        Animator->SetTrigger("idle");
        break;
    case PlayerModifier::SkateBoard:
        ModifierReferences.Skateboard->SetActive(false);
        Animator->SetTrigger(Stopped ? "idle" : "run");
        break;
    case PlayerModifier::None:
        break;
    }
    PlayerEquipedModifer = PlayerModifier::None;
    if (ImodifiersInterface) {
        ShowChangePuff();
        TakeHumanSpeeds();
        // speed itself stays: the follower runs at the on-foot top speed until the next step
        // that writes the follow speed.
        PathFollower->SetFollowSpeed(Max_Speed);
    }
    ImodifiersInterface.Reset();
    // The button is bound only in button mode; popping it in touch mode (a car taking the
    // player's shoes) would put a button on screen that does nothing.
    if (GameConfig::Instance()->Gameplay.ShowModifierButtons) PopOnFootButton(3.0f);
}

void PlayerV2::Heal() {
    // Taking a pick-up has ended the injury already.
    if (PlayerEquipedModifer != PlayerModifier::None) return;
    TakeHumanSpeeds();
    Injured = false;
    // The next step re-fires the animation in its uninjured form.
    Stopped = !Stopped;
    ShowChangePuff();
}

void PlayerV2::TurnOffAllModifiers() {
    ModifierReferences.Skateboard->SetActive(false);
    ModifierReferences.Bicycle->SetActive(false);
    if (PlayerEquipedModifer == PlayerModifier::shoe) {
        for (size_t i = 0; i < 2; ++i)
            if (i < ModifierReferences.shoe.size() && ModifierReferences.shoe[i])
                ModifierReferences.shoe[i]->SetActive(false);
    }
    NormalSkin->SetActive(false);
    SkateBoardSkin->SetActive(false);
    BicycleSkin->SetActive(false);
}

void PlayerV2::ShowChangePuff() {
    PoolManager::Instance()->PoolItem(
        ePoolType::ChangePuff, GetTransform().GetPosition() + glm::vec3(0, 1, 0), nullptr, nullptr);
}

// ---- punch --------------------------------------------------------------------------------------

void PlayerV2::PunchIn() {
    m_Punch.PunchIn(GetTransform(), PunchScale, PunchEaseTime, Punchase);
}

// ---- events and buttons -------------------------------------------------------------------------

void PlayerV2::OnLevelLoaded() {
    if (GameConfig::Instance()->Gameplay.ShowModifierButtons) AssignNoModifierButton();
    TakeHumanSpeeds();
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
