#include "feedback/sound_manager.hpp"

#include "core/extension_methods.hpp"
#include "core/first_run.hpp"
#include "core/storage_keys.hpp"
#include "core/storage_manager.hpp"
#include "platform/prefs/preference_store.hpp"

// ---- SoundManagerBase ---------------------------------------------------------------------------

bool SoundManagerBase::IsMusicMuted() const {
    return !StorageManager::Instance()->SettingsPanelVariables.Music();
}

bool SoundManagerBase::IsSFXMuted() const {
    return !StorageManager::Instance()->SettingsPanelVariables.SFX();
}

void SoundManagerBase::PlayMusic() {
    const bool on = !IsMusicMuted();
    m_MusicApplied = true;
    m_MusicOn = on;
    ls::AudioSource& source = *m_MusicSourse;
    if (on) {
        // Switching music on again must not restart a track that already plays.
        if (source.Clip == m_MusicClip && source.IsPlaying()) return;
        source.Clip = m_MusicClip;
        source.Play();
        ls::Log::Debug("SoundManager: music on");
    } else {
        // Off means silent, whatever clip the source carries by itself.
        if (source.IsPlaying()) source.Stop();
        ls::Log::Debug("SoundManager: music off");
    }
}

void SoundManagerBase::GetSources() {
    m_MusicSourse = ExtensionMethods::FindDeepChild<ls::AudioSource>(&GetTransform(), "musicsource");
    m_SfxSourse = ExtensionMethods::FindDeepChild<ls::AudioSource>(&GetTransform(), "sfxsource");
}

void SoundManagerBase::Update() {
    if (m_MusicApplied && IsMusicMuted() == m_MusicOn) PlayMusic();
}

void SoundManagerBase::PlaySfx(const ls::Ref<ls::AudioClip>& i_clip, float i_Volume) {
    ls::AudioSource& source = *m_SfxSourse;
    source.Volume = i_Volume;
    if (!IsSFXMuted()) source.PlayOneShot(i_clip);
}

// ---- SoundManager -------------------------------------------------------------------------------

void SoundManager::Start() {
    // Asked before the marker is written, so every first-run step of this run agrees.
    if (FirstRun::IsFirstRun()) {
        SettingsVars& settings = StorageManager::Instance()->SettingsPanelVariables;
        settings.Music(true);
        settings.Haptics(true);
        settings.SFX(true);
        ls::PreferenceStore::Current().SetFloat(StorageKeys::Welcome, 1.0f);
        ls::Log::Debug("SoundManager: first run, music, vibration and effects on");
    }
    PlayMusic();
}

void SoundManager::PlayTrafficLightSfx(float i_Volume) {
    if (m_SfxSourse->IsPlaying()) return;
    PlaySfx(SoundsAsset->TrafficLightSfx, i_Volume);
}

void SoundManager::PlayHorn(float i_Volume) { PlaySfx(SoundsAsset->HornSound, i_Volume); }

void SoundManager::BusPop() { PlaySfx(SoundsAsset->Popsound, 1.0f); }
