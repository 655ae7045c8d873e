// Registers this module's component and asset types with the TypeRegistry.
#include "platform/physics/physics.hpp"

namespace ls {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(Collider::StaticType());
    r.Register(BoxCollider::StaticType());
    r.Register(SphereCollider::StaticType());
    r.Register(CapsuleCollider::StaticType());
    r.Register(Rigidbody::StaticType());
}

} // namespace ls
