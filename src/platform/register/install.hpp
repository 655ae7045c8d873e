#pragma once
// Puts every runtime system into a World, in the order the frame needs them: the UI routes
// input first, physics steps in the fixed phase, tweens advance before audio and services tick,
// the render data is gathered in the render phase and the preferences are written last.

#include <filesystem>
#include <memory>

#include "platform/audio/audio_device.hpp"
#include "platform/scene/world.hpp"
#include "platform/services/wall_clock.hpp"

namespace ls {

struct PlatformSetup {
    std::filesystem::path DataDirectory; // empty: preferences and services stay in memory
    std::unique_ptr<AudioDevice> Audio;  // null: the headless device
    WallClock Clock;                     // empty: the system clock
    bool GatherRender = true;            // fill a RenderFrame every frame (windows, screenshots)
};

void InstallPlatformSystems(World& world, PlatformSetup setup = {});

} // namespace ls
