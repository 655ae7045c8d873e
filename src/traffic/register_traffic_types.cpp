// Registers this folder's component and asset types with the TypeRegistry.
#include "platform/content/content.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/scene/reflect.hpp"
#include "runner/io_bots.hpp"
#include "traffic/bus_controller.hpp"
#include "traffic/bus_stop.hpp"
#include "traffic/cars.hpp"
#include "traffic/enable_disable_chowk.hpp"
#include "traffic/junction_manager.hpp"
#include "traffic/light_materials.hpp"
#include "traffic/traffic_lights_manager.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(BusController)
LS_DEFINE_OBJECT(BusStop)
LS_DEFINE_OBJECT(Cars)
LS_DEFINE_OBJECT(EnableDisableChowk)
LS_DEFINE_OBJECT(JunctionManager)
LS_DEFINE_OBJECT(LightMaterials)
LS_DEFINE_OBJECT(TrafficLIghtsManager)

void RegisterTrafficTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(BusController::StaticType());
    registry.Register(BusStop::StaticType());
    registry.Register(Cars::StaticType());
    registry.Register(EnableDisableChowk::StaticType());
    registry.Register(JunctionManager::StaticType());
    registry.Register(LightMaterials::StaticType());
    registry.Register(TrafficLIghtsManager::StaticType());
    // The lights stop what enters them by its tag.
    ls::RequireComponentForTag("car", ls::PathFollower::StaticType());
    ls::RequireComponentForTag("bot", IOBots::StaticType());
}
