/*
 * Looks up the active component of a type in the current World, or creates one.
 */
#include "core/singleton.hpp"

#include "platform/scene/world.hpp"

namespace BrindleSDK::detail {

ls::Component* FindOrCreateSingleton(const ls::TypeInfo& type,
                                     ls::Component& (*add)(ls::GameObject& object)) {
    ls::World* world = ls::World::Current();
    if (!world) {
        ls::Log::Error(ls::Str(type.Name, ".Instance: no World is running"));
        return nullptr;
    }
    // An inactive copy does not count, so a second one can be made below.
    if (ls::Component* found = world->FindFirstActive(type)) return found;
    return &add(world->CreateGameObject("Runtime_Singleton " + type.Name));
}

} // namespace BrindleSDK::detail
