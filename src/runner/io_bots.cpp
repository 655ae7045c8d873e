#include "runner/io_bots.hpp"

#include "core/extension_methods.hpp"
#include "core/game_config.hpp"
#include "core/game_manager.hpp"
#include "feedback/pool_manager.hpp"
#include "platform/scene/world.hpp"
#include "traffic/bus_controller.hpp"

using BrindleSDK::GameConfig;
using BrindleSDK::GameManager;
using BrindleSDK::GameManagerBase;

void IOBots::ModifiersReferences::Reflect(ls::FieldTable<ModifiersReferences>& t) {
    t.Field("Skateboard", &ModifiersReferences::Skateboard)
        .Field("Bicycle", &ModifiersReferences::Bicycle)
        .Field("shoe", &ModifiersReferences::shoe);
}

void IOBots::Reflect(ls::FieldTable<IOBots>& t) {
    t.Field("Max_Speed", &IOBots::Max_Speed)
        .Field("AccelerationRate", &IOBots::AccelerationRate)
        .Field("DecellerationRate", &IOBots::DecellerationRate)
        .Field("WalkTimeToAnimate", &IOBots::WalkTimeToAnimate)
        .Field("walktime", &IOBots::walktime)
        .Field("BotEquipedModifer", &IOBots::BotEquipedModifer)
        .Field("Stopped", &IOBots::Stopped)
        .Field("Injured", &IOBots::Injured)
        .Field("CanMove", &IOBots::CanMove)
        .Field("PathSpline", &IOBots::PathSpline)
        .Field("ModifierReferences", &IOBots::ModifierReferences);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void IOBots::OnEnable() {
    PathFollower = GetComponent<ls::PathFollower>();
    // Subscribed once for the bot's life: a re-activated bot must not take a second seat.
    if (PathFollower && !m_EndReachedSubscribed) {
        PathFollower->OnEndReached.Subscribe(this, &IOBots::OnEndReached);
        m_EndReachedSubscribed = true;
    }
    if (PathFollower && !PathFollower->GetPath() && PathSpline)
        PathFollower->SetPath(PathSpline.Get());
    Animator = GetComponent<ls::Animator>();
    GameManagerBase::OnLevelLoaded.Subscribe(this, &IOBots::OnLevelLoaded);
    GameManagerBase::OnLevelStarted.Subscribe(this, &IOBots::OnlevelStarted);
}

void IOBots::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe(this, &IOBots::OnLevelLoaded);
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &IOBots::OnlevelStarted);
}

void IOBots::FixedUpdate() {
    if (!GameStarted) return;
    if (CanMove)
        Run(true);
    else
        DecreaseSpeedGradually();
}

// ---- speed --------------------------------------------------------------------------------------

void IOBots::Run(bool i_AnimateRun) {
    if (!(speed < Max_Speed)) return;
    // No clamp, as for the player: the last step may overshoot Max_Speed by one step.
    speed += AccelerationRate * GetWorld().Time().DeltaTime;
    PathFollower->SetFollowSpeed(speed);
    if (i_AnimateRun && Animator) {
        DetermineRunType();
        ls::Log::Debug("calling determine type");
    }
}

void IOBots::DetermineRunType() {
    if (BotEquipedModifer != Botmodifier::None) {
        if (ImodifiersInterface) {
            ImodifiersInterface->Move(*this);
            ls::Log::Debug("Inside interface !=null case");
        }
        return;
    }
    if (Stopped) {
        if (Injured) {
            Animator->SetTrigger("injuredrun");
        } else {
            Animator->SetTrigger("run");
            ls::Log::Debug("Run called");
        }
        Stopped = false;
    }
}

void IOBots::DecreaseSpeedGradually() {
    if (speed > 0) {
        // The follower reads a negative speed as 0, so the last step stops the bot.
        speed -= DecellerationRate * GetWorld().Time().DeltaTime;
        PathFollower->SetFollowSpeed(speed);
    } else {
        Stop();
    }
}

void IOBots::Stop() {
    walktime = 0;
    if (!Animator) return;
    switch (BotEquipedModifer) {
    case Botmodifier::shoe:
        if (!Stopped) {
            Animator->SetTrigger("empty");
            Animator->SetTrigger("idle");
            Stopped = true;
        }
        break;
    case Botmodifier::SkateBoard:
    case Botmodifier::Bicycle:
        ImodifiersInterface->Stop(*this);
        break;
    case Botmodifier::None:
        if (!Stopped) {
            Stopped = true;
            Animator->SetTrigger(Injured ? "injuredidle" : "idle");
        }
        break;
    }
}

void IOBots::TakeBotSpeeds() {
    const auto& bot = GameConfig::Instance()->Gameplay.IOBot;
    Max_Speed = bot.MaxSpeed;
    AccelerationRate = bot.AccelearationRate;
}

// ---- level events -------------------------------------------------------------------------------

// Bots leave the HUD's on-foot button alone: it is the player's button, and binding it here
// would hand the player's control to whichever runner heard the load last.
void IOBots::OnLevelLoaded() {
    TakeBotSpeeds();
}

void IOBots::OnlevelStarted() {
    GameStarted = true;
    CanMove = true;
}

void IOBots::OnEndReached(double) {
    // Guarded apart: a level without a bus logs it, and the bot still stops.
    ls::Guarded(this, "IOBots OneMorePersonEntered",
                [] { BusController::Instance->OneMorePersonEntered(); });
    CanMove = false;
    Stop();
    // Boarded: the bot disappears, unless the player boarded first and the bot is left behind.
    if (!GameManager::Instance()->GloabalReferences.LevelCompleted)
        GetGameObject().SetActive(false);
}

// ---- pick-ups -----------------------------------------------------------------------------------

ls::GameObject& IOBots::Shoe(size_t index) const {
    const auto& shoes = ModifierReferences.shoe;
    if (index >= shoes.size())
        throw ls::MissingReference(ls::Str("IOBots '", GetName(),
                                           "': ModifierReferences.shoe needs two entries, has ",
                                           shoes.size()));
    return *shoes[index];
}

void IOBots::NoModifier() {
    switch (BotEquipedModifer) {
    case Botmodifier::shoe:
        Shoe(0).SetActive(false);
        Shoe(1).SetActive(false);
        Animator->SetTrigger("empty");
        break;
    case Botmodifier::SkateBoard: {
        ModifierReferences.Skateboard->SetActive(false);
        const auto& bot = GameConfig::Instance()->Gameplay.IOBot;
        // A little spread so the bots that fall off do not run on in step.
        const int r = GetWorld().GetRandom().Range(-1, 3);
        if (Stopped) {
            Animator->SetTrigger("idle");
            Max_Speed += float(r);
            PathFollower->SetFollowSpeed(0);
        } else {
            Animator->SetTrigger("run");
            Max_Speed = bot.MaxSpeed + float(r);
            PathFollower->SetFollowSpeed(Max_Speed);
        }
        AccelerationRate = bot.AccelearationRate;
        break;
    }
    case Botmodifier::Bicycle:
        // As the player does: the bicycle goes, the bot stands on foot at its own speeds.
        // Leaving the model and the bicycle's speeds would have it ride on an invisible bicycle.
        if (ModifierReferences.Bicycle) ModifierReferences.Bicycle->SetActive(false);
        Animator->SetTrigger("idle");
        Stopped = true;
        TakeBotSpeeds();
        break;
    case Botmodifier::None:
        break;
    }
    BotEquipedModifer = Botmodifier::None;
    if (ImodifiersInterface) ShowChangePuff();
    ImodifiersInterface.Reset();
    // The HUD's on-foot button is the player's: a rival losing its ride must not pop it onto
    // the screen (in touch mode it would show a button that nothing is bound to).
}

void IOBots::Heal() {
    // Taking a pick-up has ended the injury already.
    if (BotEquipedModifer != Botmodifier::None) return;
    TakeBotSpeeds();
    Injured = false;
    // The next step re-fires the animation in its uninjured form.
    Stopped = !Stopped;
}

void IOBots::TurnOffAllModifiers() {
    ModifierReferences.Skateboard->SetActive(false);
    if (ModifierReferences.Bicycle) ModifierReferences.Bicycle->SetActive(false);
    if (BotEquipedModifer == Botmodifier::shoe) {
        for (size_t i = 0; i < 2; ++i)
            if (i < ModifierReferences.shoe.size() && ModifierReferences.shoe[i])
                ModifierReferences.shoe[i]->SetActive(false);
    }
}

void IOBots::ShowChangePuff() {
    PoolManager::Instance()->PoolItem(
        ePoolType::ChangePuff, GetTransform().GetPosition() + glm::vec3(0, 1, 0), nullptr, nullptr);
}

// ---- authoring ----------------------------------------------------------------------------------

void IOBots::GetReferences() {
    ModifierReferences.Skateboard =
        ExtensionMethods::FindDeepChild<ls::GameObject>(&GetTransform(), "skateboard");
}
