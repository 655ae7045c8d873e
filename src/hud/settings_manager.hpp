#pragma once
// SettingsManager: the three settings switches (sound effects, music, vibration). A click flips
// the stored flag and slides the switch's knob: its authored position is "on", HUD.MoveFactor
// further left is "off". The music switch applies the music at once through the SoundManager;
// the HapticsManager reads the vibration flag on every pop. Each switch's track (authored, may be
// empty) takes TrackOnColor or TrackOffColor as the knob sets off, so on and off differ in colour
// as well as in the knob's place.

#include "core/singleton.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

class SettingsManager : public BrindleSDK::Singleton<SettingsManager> {
    LS_OBJECT(SettingsManager, BrindleSDK::Singleton<SettingsManager>, "SettingsManager")
public:
    // Takes each knob (first child of its switch button in HUDButtons.Buttons) and remembers
    // its authored (on) position.
    void GetReferences();
    void ToggleSfx();
    void ToggleMusic();
    void ToggleVibrations();

    // The first time: GetReferences (HUDButtons must have found its buttons already).
    void OnEnable() override;
    // Places the knobs to match the stored flags.
    void Start() override;

    ls::Ref<ls::RectTransform> GetSfxKnob() const { return m_SfxImg; }
    ls::Ref<ls::RectTransform> GetMusicKnob() const { return m_MusicImg; }
    ls::Ref<ls::RectTransform> GetVibrationKnob() const { return m_VibrationImg; }

    // The switches' tracks and their two colours; authored in the HUD.
    ls::Ref<ls::Image> SfxTrack;
    ls::Ref<ls::Image> MusicTrack;
    ls::Ref<ls::Image> VibrationTrack;
    ls::Color TrackOnColor = ls::Color::FromHex(0x1A9350);
    ls::Color TrackOffColor = ls::Color::FromHex(0xC5CED9);

    static void Reflect(ls::FieldTable<SettingsManager>& t);

private:
    struct Knob {
        float OnX = 0;
        ls::TweenHandle Slide;
    };
    // Slides the knob to its on or off position, replacing a slide still running, and colours
    // the track.
    void Slide(const ls::Ref<ls::RectTransform>& knob, Knob& state, bool on,
               const ls::Ref<ls::Image>& track);

    ls::Ref<ls::RectTransform> m_SfxImg;
    ls::Ref<ls::RectTransform> m_MusicImg;
    ls::Ref<ls::RectTransform> m_VibrationImg;
    Knob m_Sfx;
    Knob m_Music;
    Knob m_Vibration;
    bool m_SetUp = false;
};
