#include "hud/settings_manager.hpp"

#include "core/game_config.hpp"
#include "core/storage_manager.hpp"
#include "feedback/sound_manager.hpp"
#include "hud/hud_buttons.hpp"
#include "platform/scene/log.hpp"
#include "platform/tween/tween.hpp"

using BrindleSDK::GameConfig;

namespace {
SettingsVars& Flags() {
    return StorageManager::Instance()->SettingsPanelVariables;
}

ls::Ref<ls::RectTransform> KnobOf(const ls::Ref<ls::Button>& button) {
    if (!button) return {}; // HUDButtons has reported the missing button
    ls::Transform* knob = button->GetTransform().GetChild(0);
    if (!knob) {
        ls::Log::Error(ls::Str("SettingsManager: switch '", button->GetGameObject().GetName(),
                               "' has no knob (it needs one as its first child)"));
        return {};
    }
    return knob->GetGameObject().GetComponent<ls::RectTransform>();
}
} // namespace

void SettingsManager::Reflect(ls::FieldTable<SettingsManager>& t) {
    t.Field("m_SfxImg", &SettingsManager::m_SfxImg)
        .Field("m_MusicImg", &SettingsManager::m_MusicImg)
        .Field("m_VibrationImg", &SettingsManager::m_VibrationImg)
        .Field("SfxTrack", &SettingsManager::SfxTrack)
        .Field("MusicTrack", &SettingsManager::MusicTrack)
        .Field("VibrationTrack", &SettingsManager::VibrationTrack)
        .Field("TrackOnColor", &SettingsManager::TrackOnColor)
        .Field("TrackOffColor", &SettingsManager::TrackOffColor);
}

void SettingsManager::GetReferences() {
    const ::Buttons& buttons = HUDButtons::Instance()->Buttons;
    m_SfxImg = KnobOf(buttons.SfxButton);
    m_MusicImg = KnobOf(buttons.MusicButton);
    m_VibrationImg = KnobOf(buttons.VibrationButton);
    // The authored positions are the "on" positions every slide aims at or measures from.
    if (m_SfxImg) m_Sfx.OnX = m_SfxImg->GetTransform().GetLocalPosition().x;
    if (m_MusicImg) m_Music.OnX = m_MusicImg->GetTransform().GetLocalPosition().x;
    if (m_VibrationImg) m_Vibration.OnX = m_VibrationImg->GetTransform().GetLocalPosition().x;
}

void SettingsManager::OnEnable() {
    // Once, when the HUD is created; HUDButtons (earlier on the same object) has its buttons.
    if (!m_SetUp) {
        m_SetUp = true;
        GetReferences();
    }
}

void SettingsManager::Start() {
    // Knobs of flags that are on stay where they were authored; every track takes its colour.
    const SettingsVars& flags = Flags();
    if (!flags.SFX()) Slide(m_SfxImg, m_Sfx, false, SfxTrack);
    if (!flags.Haptics()) Slide(m_VibrationImg, m_Vibration, false, VibrationTrack);
    if (!flags.Music()) Slide(m_MusicImg, m_Music, false, MusicTrack);
    if (SfxTrack && flags.SFX()) SfxTrack->SetColor(TrackOnColor);
    if (VibrationTrack && flags.Haptics()) VibrationTrack->SetColor(TrackOnColor);
    if (MusicTrack && flags.Music()) MusicTrack->SetColor(TrackOnColor);
}

void SettingsManager::Slide(const ls::Ref<ls::RectTransform>& knob, Knob& state, bool on,
                            const ls::Ref<ls::Image>& track) {
    if (track) track->SetColor(on ? TrackOnColor : TrackOffColor);
    // A missing knob was reported at set-up; the switch still flips its flag.
    if (!knob) return;
    const auto& hud = GameConfig::Instance()->HUD;
    state.Slide.Kill();
    // The end comes from the switch's state, not from where a running slide has got to, so a
    // quick second click still ends exactly on or off. Unscaled: settings pause the game.
    float endX = on ? state.OnX : state.OnX - hud.MoveFactor;
    state.Slide = ls::Tweens::LocalMoveX(knob->GetTransform(), endX, hud.ToggleTime).SetUnscaled();
}

void SettingsManager::ToggleSfx() {
    SettingsVars& flags = Flags();
    if (flags.SFX()) {
        ls::Log::Debug("SfxMuted");
        Slide(m_SfxImg, m_Sfx, false, SfxTrack);
        flags.SFX(false);
    } else {
        Slide(m_SfxImg, m_Sfx, true, SfxTrack);
        flags.SFX(true);
        ls::Log::Debug("SfxUnmuted");
    }
}

void SettingsManager::ToggleMusic() {
    SettingsVars& flags = Flags();
    if (flags.Music()) {
        ls::Log::Debug("MusicMuted");
        Slide(m_MusicImg, m_Music, false, MusicTrack);
        flags.Music(false);
    } else {
        Slide(m_MusicImg, m_Music, true, MusicTrack);
        flags.Music(true);
        ls::Log::Debug("Music Unmuted");
    }
    // The player expects the switch to act now, not on the next run.
    SoundManager::Instance()->PlayMusic();
}

void SettingsManager::ToggleVibrations() {
    SettingsVars& flags = Flags();
    if (flags.Haptics()) {
        ls::Log::Debug("No Vibrations");
        Slide(m_VibrationImg, m_Vibration, false, VibrationTrack);
        flags.Haptics(false);
    } else {
        Slide(m_VibrationImg, m_Vibration, true, VibrationTrack);
        flags.Haptics(true);
        ls::Log::Debug("Vibrations Enabled");
    }
}
