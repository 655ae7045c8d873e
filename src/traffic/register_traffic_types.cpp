// Registers this folder's component and asset types with the TypeRegistry.
#include "platform/scene/reflect.hpp"
#include "traffic/bus_controller.hpp"
#include "traffic/bus_stop.hpp"

void RegisterTrafficTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(BusController::StaticType());
    registry.Register(BusStop::StaticType());
}
