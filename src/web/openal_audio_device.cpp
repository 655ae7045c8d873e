/*
 * Plays PCM clips through one OpenAL device and context, which Create opens and the destructor
 * closes. LoadClip uploads samples once into a buffer, and StartVoice attaches that buffer to a
 * source from a pool that grows up to the voice limit. Later calls look a voice up by its handle,
 * so a handle whose source went to a newer sound finds nothing and changes nothing.
 */
#include "web/openal_audio_device.hpp"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/wav.hpp"
#include "platform/scene/log.hpp"

namespace ls::web {

namespace {

// NaN would pass through std::clamp unchanged, so non-finite volumes become silence first.
float Gain(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

} // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Create(std::string& error, int maxVoices) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "audio: no OpenAL device (the browser has no Web Audio)";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either failure must undo what was opened so far, context before device, because no object
    // exists yet whose destructor would do it.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "audio: no OpenAL context";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> out(new OpenAlAudioDevice());
    out->m_device = device;
    out->m_context = context;
    out->m_maxVoices = std::max(1, maxVoices);
    return out;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. Both need the context, so it is released only afterwards.
    for (const Voice& v : m_voices) {
        alSourceStop(v.Source);
        alDeleteSources(1, &v.Source);
    }
    if (!m_buffers.empty()) alDeleteBuffers(ALsizei(m_buffers.size()), m_buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

AudioClipHandle OpenAlAudioDevice::LoadClip(std::string_view name, const PcmData& pcm) {
    if ((pcm.Channels != 1 && pcm.Channels != 2) || pcm.SampleRate <= 0 || pcm.Samples.empty()) {
        Log::Error(Str("audio: cannot play ", name, ": ", pcm.Channels, " channels at ",
                       pcm.SampleRate, " Hz"));
        return 0;
    }
    ALuint buffer = 0;
    // Clears any older error, so the check below judges only this upload.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 pcm.Samples.data(), ALsizei(pcm.Samples.size() * sizeof(int16_t)), pcm.SampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error(Str("audio: OpenAL refused ", name));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_buffers.push_back(buffer);
    return AudioClipHandle(m_buffers.size());
}

bool OpenAlAudioDevice::Playing(unsigned source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

VoiceHandle OpenAlAudioDevice::StartVoice(AudioClipHandle clip, float volume, bool loop) {
    if (clip == 0 || clip > m_buffers.size()) return 0;
    Voice* slot = nullptr;
    // Takes the first source that was stopped or has played to its end; a new one is generated
    // only when all are busy.
    for (Voice& v : m_voices)
        if (v.Handle == 0 || !Playing(v.Source)) {
            slot = &v;
            break;
        }
    if (!slot) {
        // At the limit the new sound is dropped with handle 0, and running voices play on.
        if (int(m_voices.size()) >= m_maxVoices) return 0;
        Voice v;
        alGenSources(1, &v.Source);
        m_voices.push_back(v);
        slot = &m_voices.back();
    }
    // OpenAL rejects a buffer change on a playing or paused source, so the stop comes first.
    alSourceStop(slot->Source);
    alSourcei(slot->Source, AL_BUFFER, ALint(m_buffers[clip - 1]));
    alSourcei(slot->Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(slot->Source, AL_GAIN, Gain(volume));
    alSourcePlay(slot->Source);
    slot->Handle = m_nextVoice++;
    return slot->Handle;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceHandle voice) const {
    if (voice == 0) return nullptr;
    for (const Voice& v : m_voices)
        if (v.Handle == voice) return &v;
    return nullptr;
}

void OpenAlAudioDevice::StopVoice(VoiceHandle voice) {
    if (const Voice* v = Find(voice)) {
        alSourceStop(v->Source);
        const_cast<Voice*>(v)->Handle = 0;
    }
}

void OpenAlAudioDevice::SetVoiceVolume(VoiceHandle voice, float volume) {
    if (const Voice* v = Find(voice)) alSourcef(v->Source, AL_GAIN, Gain(volume));
}

bool OpenAlAudioDevice::IsSounding(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && Playing(v->Source);
}

} // namespace ls::web
