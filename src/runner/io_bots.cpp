#include "runner/io_bots.hpp"

#include "core/extension_methods.hpp"
#include "core/game_config.hpp"
#include "core/game_manager.hpp"
#include "platform/scene/world.hpp"
#include "traffic/bus_controller.hpp"

using BrindleSDK::GameConfig;
using BrindleSDK::GameManager;
using BrindleSDK::GameManagerBase;

// Animator is not authored on a bot: it is taken from the bot's own object.
void IOBots::Reflect(ls::FieldTable<IOBots>& t) {
    t.Field("WalkTimeToAnimate", &IOBots::WalkTimeToAnimate)
        .Field("walktime", &IOBots::walktime)
        .Field("BotEquipedModifer", &IOBots::BotEquipedModifer)
        .Field("CanMove", &IOBots::CanMove);
}

IOBots::IOBots() : RunnerMotion(true, &BrindleSDK::Gameplay::IOBot) {}

// ---- lifecycle ----------------------------------------------------------------------------------

void IOBots::OnEnable() {
    TakePathFollower();
    Animator = GetComponent<ls::Animator>();
    GameManagerBase::OnLevelLoaded.Subscribe<&IOBots::OnLevelLoaded>(this);
    GameManagerBase::OnLevelStarted.Subscribe<&IOBots::OnlevelStarted>(this);
}

void IOBots::OnDisable() {
    GameManagerBase::OnLevelLoaded.Unsubscribe<&IOBots::OnLevelLoaded>(this);
    GameManagerBase::OnLevelStarted.Unsubscribe<&IOBots::OnlevelStarted>(this);
}

void IOBots::FixedUpdate() {
    if (!GameStarted) return;
    if (CanMove)
        Run(true);
    else
        DecreaseSpeedGradually();
}

// ---- level events -------------------------------------------------------------------------------

// Bots leave the HUD's on-foot button alone: it is the player's button, and binding it here
// would hand the player's control to whichever runner heard the load last.
void IOBots::OnLevelLoaded() {
    TakeOnFootSpeeds();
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

void IOBots::NoModifier() {
    switch (BotEquipedModifer) {
    case Botmodifier::shoe:
        DropShoes();
        break;
    case Botmodifier::SkateBoard:
        DropSkateBoard();
        break;
    case Botmodifier::Bicycle:
        DropBicycle();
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

void IOBots::DropSkateBoard() {
    ShowRideModel(RideKind::SkateBoard, false);
    const auto& bot = OnFootSpeeds();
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
}

void IOBots::DropBicycle() {
    // As the player does: the bicycle goes and the bot stands on foot at its own speeds. It is
    // knocked to a standstill, so it does not glide on at bicycle speed in the idle pose (its
    // speed would stay above the on-foot top speed, where running neither slows nor animates).
    ShowRideModel(RideKind::Bicycle, false);
    Animator->SetTrigger("idle");
    Stopped = true;
    TakeOnFootSpeeds();
    speed = 0;
    PathFollower->SetFollowSpeed(0);
}

void IOBots::TurnOffAllModifiers() {
    HideRideModels();
}

// ---- authoring ----------------------------------------------------------------------------------

void IOBots::GetReferences() {
    ModifierReferences.Skateboard =
        ExtensionMethods::FindDeepChild<ls::GameObject>(&GetTransform(), "skateboard");
}
