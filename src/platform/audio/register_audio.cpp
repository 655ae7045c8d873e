// Registers this module's component and asset types with the TypeRegistry.
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(ls::AudioClip)
LS_DEFINE_OBJECT(ls::AudioSource)

namespace ls {

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(AudioClip::StaticType());
    r.Register(AudioSource::StaticType());
}

} // namespace ls
