// Registers this folder's component and asset types with the TypeRegistry.
#include "modifiers/bicycle.hpp"
#include "modifiers/bicycle_modifier.hpp"
#include "modifiers/pick_up.hpp"
#include "modifiers/scate_board_modifier.hpp"
#include "modifiers/shoe_modifer.hpp"
#include "modifiers/skateboard.hpp"
#include "platform/scene/reflect.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(Bicycle)
LS_DEFINE_OBJECT(BicycleModifier)
LS_DEFINE_OBJECT(PickUp)
LS_DEFINE_OBJECT(ScateBoardModifier)
LS_DEFINE_OBJECT(ShoeModifer)
LS_DEFINE_OBJECT(Skateboard)

void RegisterModifiersTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(Bicycle::StaticType());
    registry.Register(BicycleModifier::StaticType());
    registry.Register(ScateBoardModifier::StaticType());
    registry.Register(ShoeModifer::StaticType());
    registry.Register(Skateboard::StaticType());
}
