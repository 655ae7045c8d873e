#include "desktop/desktop_audio.hpp"

#include <string>

#include "desktop/sdl_audio_device.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/scene/log.hpp"

namespace ls::desktop {

std::unique_ptr<AudioDevice> MakeDesktopAudio() {
    std::string error;
    if (auto device = SdlAudioDevice::Create(error)) return device;
    Log::Warning(Str(error, "; playing silently"));
    return std::make_unique<NullAudioDevice>();
}

} // namespace ls::desktop
