// Registers this module's component and asset types with the TypeRegistry.
#include "platform/path/path.hpp"
#include "platform/path/path_follower.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(ls::Path)
LS_DEFINE_OBJECT(ls::PathFollower)

namespace ls {

void RegisterPathTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(Path::StaticType());
    r.Register(PathFollower::StaticType());
}

} // namespace ls
