// Registers this module's component and asset types with the TypeRegistry.
#include "platform/physics/physics.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(ls::Collider)
LS_DEFINE_OBJECT(ls::BoxCollider)
LS_DEFINE_OBJECT(ls::SphereCollider)
LS_DEFINE_OBJECT(ls::CapsuleCollider)
LS_DEFINE_OBJECT(ls::Rigidbody)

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
