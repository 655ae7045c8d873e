// Registers this folder's component types with the TypeRegistry.
#include "platform/scene/reflect.hpp"
#include "services/ga.hpp"
#include "services/notifiations.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(GA)
LS_DEFINE_OBJECT(Notifiations)

void RegisterServicesTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(GA::StaticType());
    registry.Register(Notifiations::StaticType());
}
