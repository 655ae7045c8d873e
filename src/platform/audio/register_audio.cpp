// Registers this module's component and asset types with the TypeRegistry.
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"

namespace ls {

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(AudioClip::StaticType());
    r.Register(AudioSource::StaticType());
}

} // namespace ls
