#pragma once
// SoundManagerBase: the two audio sources of the game (one for the music, one shared by every
// effect) and the stored settings that gate them. The sound effects flag is read on every
// effect; the music flag whenever the music is (re)applied, so the settings switch acts at once.

#include "core/singleton.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"

class SoundManager;

class SoundManagerBase : public BrindleSDK::Singleton<SoundManager> {
    LS_OBJECT(SoundManagerBase, BrindleSDK::Singleton<SoundManager>, "SoundManagerBase")
public:
    // Straight from the store on every read (Music / SFX flags off, or absent).
    bool IsMusicMuted() const;
    bool IsSFXMuted() const;

    // Makes the music source follow the stored Music flag now: on gives it the music track and
    // plays it (a track already playing goes on), off stops it. The music switch calls this.
    void PlayMusic();

    // Authoring: takes the two sources from the children "musicsource" and "sfxsource".
    void GetSources();

    // Picks up a Music flag changed by anyone who did not call PlayMusic.
    void Update() override;

    static void Reflect(ls::FieldTable<SoundManagerBase>& t) {
        t.Field("m_SfxSourse", &SoundManagerBase::m_SfxSourse)
            .Field("m_MusicSourse", &SoundManagerBase::m_MusicSourse)
            .Field("m_MusicClip", &SoundManagerBase::m_MusicClip);
    }

protected:
    // Sets the effects volume (also while muted), then plays the clip once on top of whatever
    // the effects source already plays, unless effects are muted.
    void PlaySfx(const ls::Ref<ls::AudioClip>& i_clip, float i_Volume);

    ls::Ref<ls::AudioSource> m_SfxSourse;
    ls::Ref<ls::AudioSource> m_MusicSourse;
    ls::Ref<ls::AudioClip> m_MusicClip;

    // The source, or null (and one error per manager) when it was not authored.
    ls::AudioSource* Authored(const ls::Ref<ls::AudioSource>& source, const char* field);

private:
    bool m_WarnedMissing = false;
    bool m_MusicApplied = false; // PlayMusic has run at least once
    bool m_MusicOn = false;      // the Music flag as PlayMusic last applied it
};

// Singleton<SoundManager> needs SoundManager complete wherever its Awake is instantiated:
// seeing the base means seeing the sound manager too.
#include "feedback/sound_manager.hpp"
