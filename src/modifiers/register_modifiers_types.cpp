// Registers this folder's component and asset types with the TypeRegistry.
#include "modifiers/bicycle.hpp"
#include "modifiers/bicycle_modifier.hpp"
#include "modifiers/scate_board_modifier.hpp"
#include "modifiers/shoe_modifer.hpp"
#include "modifiers/skateboard.hpp"
#include "platform/scene/reflect.hpp"

void RegisterModifiersTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(Bicycle::StaticType());
    registry.Register(BicycleModifier::StaticType());
    registry.Register(ScateBoardModifier::StaticType());
    registry.Register(ShoeModifer::StaticType());
    registry.Register(Skateboard::StaticType());
}
