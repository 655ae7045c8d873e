#pragma once
// HUDButtons: finds the HUD's eight buttons and gives each its click listener: the level flow
// of the game manager, the settings panel of the HUD and the three settings switches.

#include "core/singleton.hpp"
#include "platform/ui/button.hpp"

struct Buttons {
    ls::Ref<ls::Button> StartButton;
    ls::Ref<ls::Button> SettingsButton;
    ls::Ref<ls::Button> SettingsCloseButton;
    ls::Ref<ls::Button> SfxButton;
    ls::Ref<ls::Button> MusicButton;
    ls::Ref<ls::Button> VibrationButton;
    ls::Ref<ls::Button> NextLevelButton;
    ls::Ref<ls::Button> RestartButton;

    static void Reflect(ls::FieldTable<Buttons>& t);
};

class HUDButtons : public BrindleSDK::Singleton<HUDButtons> {
    LS_OBJECT(HUDButtons, BrindleSDK::Singleton<HUDButtons>, "HUDButtons")
public:
    ::Buttons Buttons;

    // Looks the buttons up under the HUDManager's object by their lower-case names.
    void GetButtons();
    void StartLevel();
    void ShowSettings();
    void CloseSettings();

    // The first time only: GetButtons, then one click listener per button (none are removed).
    void OnEnable() override;

    static void Reflect(ls::FieldTable<HUDButtons>& t);

private:
    bool m_SetUp = false;
};
