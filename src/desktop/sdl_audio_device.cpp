#include "desktop/sdl_audio_device.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <unistd.h>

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

// Sound libraries below SDL (ALSA above all) print their own complaints to stderr while SDL
// probes for a device; on a machine without a sound card that is a screenful for what is one
// warning. This holds stderr in a temporary file while the device opens; what was said goes to
// the debug log.
class StderrHold {
public:
    StderrHold() {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? dup(STDERR_FILENO) : -1;
        if (m_saved >= 0 && dup2(fileno(m_file), STDERR_FILENO) < 0) {
            close(m_saved);
            m_saved = -1;
        }
    }
    ~StderrHold() { Release(); }
    StderrHold(const StderrHold&) = delete;
    StderrHold& operator=(const StderrHold&) = delete;

    // Puts stderr back; returns what was written meanwhile.
    std::string Release() {
        std::string said;
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
            std::rewind(m_file);
            char buffer[512];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
                said.append(buffer, n);
        }
        if (m_file) std::fclose(m_file);
        m_file = nullptr;
        return said;
    }

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

bool OpenMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: SDL audio could not start: ") + SDL_GetError();
        return false;
    }
    // The mixer works in the format the game's sounds are made in (16-bit mono at 22.05 kHz),
    // and SDL turns the mix into the sound card's format a buffer at a time. A mixer in the
    // card's format would hold every clip converted whole: the music four times its size, and
    // three times that again while it converts (24 MB of a 150 MB window). 512 frames: about
    // 23 ms, short enough for a tap to sound at once.
    if (Mix_OpenAudioDevice(SdlAudioDevice::MixRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
        error = std::string("audio: no audio device opened: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create(std::string& error, int channels) {
    StderrHold hold;
    const bool opened = OpenMixer(error);
    const std::string said = hold.Release();
    // The sound card opens on a thread of its own, so the game's own log lines of that time
    // (they start "[level]") are in there too: they go back out as they were.
    std::string noise;
    for (size_t at = 0; at < said.size();) {
        size_t end = said.find('\n', at);
        end = end == std::string::npos ? said.size() : end + 1;
        const std::string_view line(said.data() + at, end - at);
        if (line.starts_with("[error]") || line.starts_with("[warning]") ||
            line.starts_with("[info]") || line.starts_with("[debug]"))
            std::fwrite(line.data(), 1, line.size(), stderr);
        else
            noise.append(line);
        at = end;
    }
    if (!noise.empty()) Log::Debug(Str("audio: the sound system said while opening:\n", noise));
    if (!opened) return nullptr;
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    const int allocated = Mix_AllocateChannels(std::max(channels, 1));
    device->m_channelVoice.assign(size_t(std::max(allocated, 0)), 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Mix_Chunk* chunk : m_clips)
        if (chunk) Mix_FreeChunk(chunk);
    for (Mix_Music* music : m_music)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_samples.clear(); // the chunks played from them until the mixer closed
}

AudioClipHandle SdlAudioDevice::LoadClip(std::string_view name, const PcmData& pcm) {
    return LoadSharedClip(name, std::make_shared<const PcmData>(pcm));
}

AudioClipHandle SdlAudioDevice::LoadSharedClip(std::string_view name,
                                               const std::shared_ptr<const PcmData>& shared) {
    const PcmData& pcm = *shared;
    if (pcm.SampleRate <= 0 || pcm.Channels <= 0 || pcm.Samples.empty()) {
        Log::Warning(Str("audio: clip '", name, "' has no samples and stays silent"));
        return 0;
    }
    // A clip in the mixer's own format plays from its samples as they are, kept with it.
    if (pcm.SampleRate == MixRate && pcm.Channels == 1) {
        const std::vector<int16_t>& samples = m_samples.emplace_back(shared)->Samples;
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                              Uint32(samples.size() * sizeof(int16_t)));
        if (!chunk) {
            m_samples.pop_back();
            Log::Error(Str("audio: clip '", name, "' could not be loaded: ", Mix_GetError()));
            return 0;
        }
        m_clips.push_back(chunk);
        m_music.push_back(nullptr);
        return AudioClipHandle(m_clips.size());
    }
    // Others: SDL_mixer converts a WAV in memory to the mixer's rate and layout for us.
    const std::vector<uint8_t> wav = EncodeWav(pcm);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error(Str("audio: clip '", name, "' could not be converted: ", Mix_GetError()));
        return 0;
    }
    m_clips.push_back(chunk);
    m_music.push_back(nullptr);
    return AudioClipHandle(m_clips.size());
}

AudioClipHandle SdlAudioDevice::LoadStreamedClip(std::string_view name,
                                                 const std::shared_ptr<const SoundFile>& file) {
    Mix_Music* music = Mix_LoadMUS(file->Path.string().c_str());
    if (!music) {
        Log::Error(Str("audio: clip '", name, "' could not be opened: ", Mix_GetError()));
        return 0;
    }
    m_clips.push_back(nullptr);
    m_music.push_back(music);
    return AudioClipHandle(m_clips.size());
}

VoiceHandle SdlAudioDevice::StartVoice(AudioClipHandle clip, float volume, bool loop) {
    if (clip == 0 || clip > m_clips.size()) return 0;
    if (Mix_Music* music = m_music[clip - 1]) {
        // The volume first: the mixer starts the music at the music volume it has then.
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) return 0;
        m_musicVoice = m_nextVoice++;
        return m_musicVoice;
    }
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
    if (voice != 0 && voice == m_musicVoice) {
        Mix_HaltMusic();
        m_musicVoice = 0;
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channelVoice[size_t(channel)] = 0;
}

void SdlAudioDevice::SetVoiceVolume(VoiceHandle voice, float volume) {
    if (voice != 0 && voice == m_musicVoice) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioDevice::IsSounding(VoiceHandle voice) const {
    if (voice != 0 && voice == m_musicVoice) return Mix_PlayingMusic() != 0;
    return ChannelOf(voice) >= 0;
}

void SdlAudioDevice::Tick(double) {
    // The mixer keeps its own time; only forget voices that have ended.
    for (size_t c = 0; c < m_channelVoice.size(); ++c)
        if (m_channelVoice[c] != 0 && !Mix_Playing(int(c))) m_channelVoice[c] = 0;
    if (m_musicVoice != 0 && !Mix_PlayingMusic()) m_musicVoice = 0;
}

} // namespace ls::desktop
