/*
 * Builds a World's systems from one setup, choosing a fallback wherever the caller left a part
 * empty. The calls follow the frame order the header describes, so keep their sequence.
 */
#include "platform/register/install.hpp"

#include "platform/audio/audio.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/render.hpp"
#include "platform/services/services.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/ui.hpp"

namespace ls {

void InstallPlatformSystems(World& world, PlatformSetup setup) {
    world.AddSystem<UiInput>();
    world.AddSystem<PhysicsWorld>();
    world.AddSystem<TweenSystem>();
    if (setup.Audio)
        world.AddSystem<AudioSystem>(std::move(setup.Audio));
    else
        world.AddSystem<AudioSystem>();
    ServicesOptions services;
    services.DataDirectory = setup.DataDirectory;
    // An empty Clock is not copied, so ServicesOptions keeps its own default.
    if (setup.Clock) services.Clock = setup.Clock;
    world.AddSystem<ServicesSystem>(services);
    if (setup.GatherRender) {
        auto& gather = world.AddSystem<RenderGather>();
        gather.AddPass([](World& w, RenderFrame& frame) { GatherUi(w, frame); });
    }
    // An empty path must not reach the loading constructor: joined with the file name it would
    // become a relative prefs.json in the working directory.
    if (setup.DataDirectory.empty())
        world.AddSystem<PrefsSystem>();
    else
        world.AddSystem<PrefsSystem>(setup.DataDirectory);
}

} // namespace ls
