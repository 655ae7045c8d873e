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
#include "runner/steering_player.hpp"

void RegisterRunnerTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(Bot::StaticType());
    registry.Register(FixedTouchField::StaticType());
    registry.Register(Injury::StaticType());
    registry.Register(InjuryBot::StaticType());
    registry.Register(InputController::StaticType());
    registry.Register(IOBots::StaticType());
    registry.Register(ModifierButton::StaticType());
    registry.Register(PlayerV2::StaticType());
    registry.Register(Player::StaticType());
}
