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
    ls::AudioSource* source = Authored(m_MusicSourse, "m_MusicSourse");
    if (!source) return;
    if (on) {
        // Switching music on again must not restart a track that already plays.
        if (source->Clip == m_MusicClip && source->IsPlaying()) return;
        source->Clip = m_MusicClip;
        source->Play();
        ls::Log::Debug("SoundManager: music on");
    } else {
        // Off means silent, whatever clip the source carries by itself.
        if (source->IsPlaying()) source->Stop();
        ls::Log::Debug("SoundManager: music off");
    }
}

void SoundManagerBase::GetSources() {
    m_MusicSourse =
        ExtensionMethods::FindDeepChild<ls::AudioSource>(&GetTransform(), "musicsource");
    m_SfxSourse = ExtensionMethods::FindDeepChild<ls::AudioSource>(&GetTransform(), "sfxsource");
}

void SoundManagerBase::Update() {
    if (m_MusicApplied && IsMusicMuted() == m_MusicOn) PlayMusic();
}

void SoundManagerBase::PlaySfx(const ls::Ref<ls::AudioClip>& i_clip, float i_Volume) {
    ls::AudioSource* source = Authored(m_SfxSourse, "m_SfxSourse");
    if (!source) return;
    source->Volume = i_Volume;
    if (!IsSFXMuted()) source->PlayOneShot(i_clip);
}

ls::AudioSource* SoundManagerBase::Authored(const ls::Ref<ls::AudioSource>& source,
                                            const char* field) {
    if (source) return source.Get();
    // Sounds are feedback: a manager without its sources stays silent instead of aborting the
    // caller's work (the bus deciding the level right after its pop), and says so once.
    if (!m_WarnedMissing) {
        m_WarnedMissing = true;
        ls::Log::Error(ls::Str("SoundManager on '", GetGameObject().GetName(), "': ", field,
                               " is not set; the game plays without sound"));
    }
    return nullptr;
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

ls::Ref<ls::AudioClip> SoundManager::Clip(ls::Ref<ls::AudioClip> SOundsAsset::*clip) const {
    // No asset: the same as a clip the asset leaves empty, which plays nothing.
    return SoundsAsset ? (*SoundsAsset).*clip : ls::Ref<ls::AudioClip>();
}

void SoundManager::PlayTrafficLightSfx(float i_Volume) {
    if (m_SfxSourse && m_SfxSourse->IsPlaying()) return;
    PlaySfx(Clip(&SOundsAsset::TrafficLightSfx), i_Volume);
}

void SoundManager::PlayHorn(float i_Volume) {
    PlaySfx(Clip(&SOundsAsset::HornSound), i_Volume);
}

void SoundManager::BusPop() {
    PlaySfx(Clip(&SOundsAsset::Popsound), 1.0f);
}
