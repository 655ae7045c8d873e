#include "platform/register/register_types.hpp"

#include "platform/scene/scene.hpp"

namespace ls {

void RegisterPlatformTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(Transform::StaticType());
    // Each runtime module adds its component and asset types here.
}

} // namespace ls
