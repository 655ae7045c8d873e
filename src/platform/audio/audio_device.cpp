/*
 * Gives devices that cannot stream a fallback: the whole file is decoded into memory and handed on
 * through LoadSharedClip, so such a device needs no streaming code.
 */
#include "platform/audio/audio_device.hpp"

#include "platform/audio/ogg.hpp"
#include "platform/scene/log.hpp"

namespace ls {

AudioClipHandle AudioDevice::LoadStreamedClip(std::string_view name,
                                              const std::shared_ptr<const SoundFile>& file) {
    auto pcm = std::make_shared<PcmData>();
    std::string error;
    if (!ReadSoundFile(file->Path, *pcm, error)) {
        Log::Error(Str("audio: clip '", name, "': ", error, "; the clip is silent"));
        return 0;
    }
    return LoadSharedClip(name, std::move(pcm));
}

} // namespace ls
