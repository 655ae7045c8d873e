#pragma once
// HUDManager: the game's one HUD. The screen presenter (HUDManagerBase) plus the modifier
// buttons and the settings panel, which pauses the game and gives back exactly the screens that
// were on before it opened. It wires the presenter to the game events and starts the start
// button's pulse.
//
// Set-up: the HUD is authored by names only. The first time it becomes active, before any
// event is wired, it runs GetRefeences and GetButtons (Awake is sealed by Singleton, so the
// first OnEnable is where a HUD is "created").

#include <vector>

#include "hud/hud_manager_base.hpp"
#include "runner/modifier_button.hpp"

class HUDManager : public HUDManagerBase {
    LS_OBJECT(HUDManager, HUDManagerBase, "HUDManager")
public:
    struct ModifiersData {
        ls::Ref<ls::RectTransform> RectTransformComponenet;
        ls::Ref<ModifierButton> ModifierButtonComponent;
        static void Reflect(ls::FieldTable<ModifiersData>& t);
    };

    // Duration of the HUD's own pop in of the modifier buttons.
    static constexpr float I_ScaleTime = 0.15f;

    // Entry 0 the on-foot button, entry 1 the ride button, in child order of ModifierParentHUD.
    std::vector<ModifiersData> ModifierButtons;
    ls::Ref<ls::GameObject> ModifierParentHUD;

    // Rebuilds ModifierButtons from the children of ModifierParentHUD.
    void GetButtons();
    void ShowHumanButton();
    void ShowSkateBoard();
    void ShowSettings();
    void HideSettings();
    void TurnOnScreens();
    void OnLevelLoad();
    void OnLevelNumberStored();

    int GetAvailableModifiercount() const { return AvailableModifiercount; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ls::FieldTable<HUDManager>& t);

private:
    int AvailableModifiercount = 0;
    std::vector<ls::Ref<ls::GameObject>> m_ClosedActiveScreens;
    bool m_SetUp = false;
};
