#include "desktop/sdl_audio_device.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/wav.hpp"
#include "platform/scene/log.hpp"

namespace ls::desktop {

namespace {

int MixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * float(MIX_MAX_VOLUME)));
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create(std::string& error, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    // 1024 frames at 44.1 kHz: about 23 ms, short enough for a tap to sound at once.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("audio: no audio device opened: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    const int allocated = Mix_AllocateChannels(std::max(channels, 1));
    device->m_channelVoice.assign(size_t(std::max(allocated, 0)), 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : m_clips)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipHandle SdlAudioDevice::LoadClip(std::string_view name, const PcmData& pcm) {
    if (pcm.SampleRate <= 0 || pcm.Channels <= 0 || pcm.Samples.empty()) {
        Log::Warning(Str("audio: clip '", name, "' has no samples and stays silent"));
        return 0;
    }
    // SDL_mixer converts a WAV in memory to the device's rate and layout for us.
    const std::vector<uint8_t> wav = EncodeWav(pcm);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error(Str("audio: clip '", name, "' could not be converted: ", Mix_GetError()));
        return 0;
    }
    m_clips.push_back(chunk);
    return AudioClipHandle(m_clips.size());
}

VoiceHandle SdlAudioDevice::StartVoice(AudioClipHandle clip, float volume, bool loop) {
    if (clip == 0 || clip > m_clips.size()) return 0;
    const int channel = Mix_PlayChannel(-1, m_clips[clip - 1], loop ? -1 : 0);
    if (channel < 0 || size_t(channel) >= m_channelVoice.size()) {
        if (channel >= 0) Mix_HaltChannel(channel);
        return 0; // every channel is busy
    }
    Mix_Volume(channel, MixVolume(volume));
    const VoiceHandle voice = m_nextVoice++;
    m_channelVoice[size_t(channel)] = voice;
    return voice;
}

int SdlAudioDevice::ChannelOf(VoiceHandle voice) const {
    if (voice == 0) return -1;
    for (size_t c = 0; c < m_channelVoice.size(); ++c)
        if (m_channelVoice[c] == voice) return Mix_Playing(int(c)) ? int(c) : -1;
    return -1;
}

void SdlAudioDevice::StopVoice(VoiceHandle voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channelVoice[size_t(channel)] = 0;
}

void SdlAudioDevice::SetVoiceVolume(VoiceHandle voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioDevice::IsSounding(VoiceHandle voice) const {
    return ChannelOf(voice) >= 0;
}

void SdlAudioDevice::Tick(double) {
    // The mixer keeps its own time; only forget voices that have ended.
    for (size_t c = 0; c < m_channelVoice.size(); ++c)
        if (m_channelVoice[c] != 0 && !Mix_Playing(int(c))) m_channelVoice[c] = 0;
}

} // namespace ls::desktop
