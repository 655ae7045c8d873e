/*
 * Fills the global TypeRegistry module by module, with Transform registered directly. The module
 * functions are declared here rather than included, so a new module needs both a declaration and a
 * call, or content cannot name its types.
 */
#include "platform/register/register_types.hpp"

#include "platform/scene/scene.hpp"

namespace ls {

// Each module defines its own Register...Types in register_<module>.cpp.
void RegisterContentTypes();
void RegisterTweenTypes();
void RegisterPathTypes();
void RegisterPhysicsTypes();
void RegisterAnimTypes();
void RegisterRenderTypes();
void RegisterUiTypes();
void RegisterAudioTypes();
void RegisterPrefsTypes();
void RegisterServicesTypes();

void RegisterPlatformTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(Transform::StaticType());
    RegisterContentTypes();
    RegisterTweenTypes();
    RegisterPathTypes();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterPrefsTypes();
    RegisterServicesTypes();
}

} // namespace ls
