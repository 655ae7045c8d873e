// Registers this module's component and asset types with the TypeRegistry.
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(ls::Animator)
LS_DEFINE_OBJECT(ls::AnimatorController)

namespace ls {

void RegisterAnimTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(Animator::StaticType());
    r.Register(AnimatorController::StaticType());
}

} // namespace ls
