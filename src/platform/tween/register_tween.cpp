// Registers this module's component and asset types with the TypeRegistry.
#include "platform/scene/reflect.hpp"

namespace ls {

void RegisterTweenTypes() {}

} // namespace ls
