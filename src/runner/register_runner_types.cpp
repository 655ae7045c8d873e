// Registers this folder's component and asset types with the TypeRegistry.
#include "platform/scene/reflect.hpp"
#include "runner/bot.hpp"
#include "runner/fixed_touch_field.hpp"
#include "runner/injury.hpp"
#include "runner/injury_bot.hpp"
#include "runner/input_controller.hpp"
#include "runner/io_bots.hpp"
#include "runner/modifier_button.hpp"
#include "runner/player_runner.hpp"
#include "runner/runner_injury.hpp"
#include "runner/runner_motion.hpp"
#include "runner/steering_player.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(Bot)
LS_DEFINE_OBJECT(FixedTouchField)
LS_DEFINE_OBJECT(Injury)
LS_DEFINE_OBJECT(InjuryBot)
LS_DEFINE_OBJECT(InputController)
LS_DEFINE_OBJECT(IOBots)
LS_DEFINE_OBJECT(ModifierButton)
LS_DEFINE_OBJECT(PlayerV2)
LS_DEFINE_OBJECT(RunnerInjury)
LS_DEFINE_OBJECT(RunnerMotion)
LS_DEFINE_OBJECT(Player)

void RegisterRunnerTypes() {
    // A component of this folder appears twice in this file: once in the LS_DEFINE_OBJECT list
    // above and once in a Register call below. A new one follows the same pattern in both places.
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(Bot::StaticType());
    registry.Register(FixedTouchField::StaticType());
    // RunnerInjury is defined above but not registered here; its derived types Injury and
    // InjuryBot are.
    registry.Register(Injury::StaticType());
    registry.Register(InjuryBot::StaticType());
    registry.Register(InputController::StaticType());
    // RunnerMotion is likewise left out, while IOBots and PlayerV2, which derive from it, are
    // registered.
    registry.Register(IOBots::StaticType());
    registry.Register(ModifierButton::StaticType());
    registry.Register(PlayerV2::StaticType());
    registry.Register(Player::StaticType());
}
