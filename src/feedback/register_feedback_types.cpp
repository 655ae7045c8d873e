// Registers this folder's component and asset types with the TypeRegistry.
#include "platform/scene/reflect.hpp"

void RegisterFeedbackTypes() {}
