#pragma once
// Audio: clips, sources that play them, and the device that makes them sound.
//
//   PcmData, ReadWavFile, EncodeWav  RIFF/WAVE PCM in and out: 8/16-bit, mono/stereo (wav.hpp)
//   ReadOggFile    Ogg Vorbis decoded whole into PcmData; ReadSoundFile picks by the file's
//                  extension (ogg.hpp)
//   AudioClip      asset "AudioClip": field File, relative to <content>/sounds/; loads the file
//                  when the content is loaded, so its Duration() is known without a sound card
//   AudioSource    component "AudioSource": Clip, Volume, Loop, PlayOnAwake, Mute;
//                  Play / Stop / PlayOneShot / IsPlaying
//   AudioDevice    what a backend implements: load a clip's PCM, start and stop a voice with a
//                  volume and a loop flag, ask whether a voice sounds, set its volume, tick
//   NullAudioDevice  the headless device: a virtual clock, so a 0.4 s clip sounds for 0.4 s
//   AudioSystem    a WorldSystem owning the device (null by default); ticks it with unscaled
//                  time, keeps sources' volumes applied, reports what sounds to a recorder
//
// Ownership: the AssetStore owns clips, the GameObject owns its sources, the AudioSystem owns the
// device. A source holds device voices by handle only; a voice that ended reads as silent.

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/audio/ogg.hpp"
#include "platform/audio/wav.hpp"
