#pragma once
// The sound device the window plays through: SDL_mixer when a sound card opens, else the
// silent device with its virtual clock (one warning), so IsPlaying answers the same either way.
// It returns at once: the sound card opens on a thread of its own, off the way to the first
// frame, and the game plays silently until it has.

#include <future>
#include <memory>

#include "platform/audio/audio_device.hpp"

namespace ls::desktop {

// `openAfter`, when given, holds the opening back until it is ready: SDL's subsystems must not
// start on two threads at once, so a window opening meanwhile sets it once it stands.
std::unique_ptr<AudioDevice> MakeDesktopAudio(std::shared_future<void> openAfter = {});

} // namespace ls::desktop
