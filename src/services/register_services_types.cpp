// Registers this folder's component types with the TypeRegistry.
#include "platform/scene/reflect.hpp"
#include "services/ga.hpp"
#include "services/notifiations.hpp"

void RegisterServicesTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(GA::StaticType());
    registry.Register(Notifiations::StaticType());
}
