#include "hud/hud_buttons.hpp"

#include "core/extension_methods.hpp"
#include "core/game_manager.hpp"
#include "hud/hud_manager.hpp"
#include "hud/settings_manager.hpp"

using BrindleSDK::GameManager;

namespace {
// A button the set-up did not find has been reported there; the others still get wired.
template <class C> void Wire(const ls::Ref<ls::Button>& button, C* target, void (C::*fn)()) {
    if (button) button->AddListener(target, fn);
}
} // namespace

void Buttons::Reflect(ls::FieldTable<Buttons>& t) {
    t.Field("StartButton", &Buttons::StartButton)
        .Field("SettingsButton", &Buttons::SettingsButton)
        .Field("SettingsCloseButton", &Buttons::SettingsCloseButton)
        .Field("SfxButton", &Buttons::SfxButton)
        .Field("MusicButton", &Buttons::MusicButton)
        .Field("VibrationButton", &Buttons::VibrationButton)
        .Field("NextLevelButton", &Buttons::NextLevelButton)
        .Field("RestartButton", &Buttons::RestartButton);
}

void HUDButtons::Reflect(ls::FieldTable<HUDButtons>& t) {
    t.Field("Buttons", &HUDButtons::Buttons);
}

void HUDButtons::GetButtons() {
    using E = ExtensionMethods;
    const ls::Transform* hud = &HUDManager::Instance()->GetTransform();
    Buttons.StartButton = E::FindDeepChild<ls::Button>(hud, "startbutton");
    Buttons.SettingsButton = E::FindDeepChild<ls::Button>(hud, "settingbutton");
    Buttons.SettingsCloseButton = E::FindDeepChild<ls::Button>(hud, "settingclosebutton");
    Buttons.SfxButton = E::FindDeepChild<ls::Button>(hud, "sfxbutton");
    Buttons.MusicButton = E::FindDeepChild<ls::Button>(hud, "musicbutton");
    Buttons.VibrationButton = E::FindDeepChild<ls::Button>(hud, "vibrationbutton");
    Buttons.NextLevelButton = E::FindDeepChild<ls::Button>(hud, "nextlevelbutton");
    Buttons.RestartButton = E::FindDeepChild<ls::Button>(hud, "restartbutton");
}

void HUDButtons::OnEnable() {
    // Found and wired once, when the HUD is created (Awake is sealed by Singleton). Wiring on
    // every enable would stack a second listener on each button after the HUD was switched off
    // and on, and a switch clicked once would then flip twice.
    if (m_SetUp) return;
    m_SetUp = true;
    GetButtons();
    // The three level-flow buttons look their manager up at the click; the rest are bound to
    // the instances as they are now.
    Wire(Buttons.StartButton, this, &HUDButtons::StartLevel);
    Wire(Buttons.SettingsButton, this, &HUDButtons::ShowSettings);
    Wire(Buttons.SettingsCloseButton, this, &HUDButtons::CloseSettings);
    SettingsManager* settings = SettingsManager::Instance();
    Wire(Buttons.SfxButton, settings, &SettingsManager::ToggleSfx);
    Wire(Buttons.MusicButton, settings, &SettingsManager::ToggleMusic);
    Wire(Buttons.VibrationButton, settings, &SettingsManager::ToggleVibrations);
    GameManager* game = GameManager::Instance();
    Wire(Buttons.NextLevelButton, game, &GameManager::NextLevel);
    Wire(Buttons.RestartButton, game, &GameManager::RestartLevel);
}

void HUDButtons::StartLevel() {
    GameManager::Instance()->StartLevel();
}
void HUDButtons::ShowSettings() {
    HUDManager::Instance()->ShowSettings();
}
void HUDButtons::CloseSettings() {
    HUDManager::Instance()->HideSettings();
}
