// Registers this module's component and asset types with the TypeRegistry. Services are plain
// classes reached through ServicesSystem, so there is nothing for content to name.
#include "platform/scene/reflect.hpp"

namespace ls {

void RegisterServicesTypes() {}

} // namespace ls
