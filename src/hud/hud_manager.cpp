/*
 * Connects the HUD to the game and storage events while it is enabled, and runs the modifier
 * buttons and the settings panel on top of the base class's screen handling. Handlers from both
 * classes hang on the same level-loaded event: the base one resets the screens, the one here
 * resets the modifier count. Opening settings copies ActiveScreens before clearing it, and closing
 * switches the copied screens back on. Time scale is shared with the whole world, so it stays at 0
 * from opening until the closing animation's callback runs.
 */
#include "hud/hud_manager.hpp"

#include "core/game_manager_base.hpp"
#include "core/storage_manager.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"

using BrindleSDK::GameManagerBase;

void HUDManager::ModifiersData::Reflect(ls::FieldTable<ModifiersData>& t) {
    t.Field("RectTransformComponenet", &ModifiersData::RectTransformComponenet)
        .Field("ModifierButtonComponent", &ModifiersData::ModifierButtonComponent);
}

void HUDManager::Reflect(ls::FieldTable<HUDManager>& t) {
    t.Field("AvailableModifiercount", &HUDManager::AvailableModifiercount)
        .Field("ModifierButtons", &HUDManager::ModifierButtons)
        .Field("ModifierParentHUD", &HUDManager::ModifierParentHUD);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void HUDManager::OnEnable() {
    // The set-up of the authored HUD runs once, before anything is wired, so hud.json needs
    // only its names. Singleton seals Awake; the first OnEnable follows it directly.
    if (!m_SetUp) {
        // The flag survives disabling, so a HUD switched off and on again only renews its
        // subscriptions.
        m_SetUp = true;
        GetRefeences();
        GetButtons();
    }
    // The handlers inherited from the base are member pointers of HUDManagerBase, hence the
    // explicit template argument. The ones declared in this class are passed as template arguments
    // instead.
    GameManagerBase::OnLevelLoaded.Subscribe<HUDManagerBase>(this, &HUDManager::OnLevelLoaded);
    GameManagerBase::OnLevelStarted.Subscribe<HUDManagerBase>(this, &HUDManager::OnLevelStarted);
    GameManagerBase::OnCurrencyChanged.Subscribe<HUDManagerBase>(this,
                                                                 &HUDManager::OnCurrencyChanged);
    GameManagerBase::OnLevelCompleted.Subscribe<HUDManagerBase>(this,
                                                                &HUDManager::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.Subscribe<HUDManagerBase>(this, &HUDManager::OnLevelFailed);
    GameManagerBase::OnLevelLoaded.Subscribe<&HUDManager::OnLevelLoad>(this);
    StorageManagerBase::LevelNumberStored.Subscribe<&HUDManager::OnLevelNumberStored>(this);
    // A HUD without a start button has been reported by the set-up; it still hears the events.
    if (References.StartBtn) PunchRect(References.StartBtn, -1, false);
}

void HUDManager::OnLevelNumberStored() {
    // A HUD without its level label logs it; the level change that stored the number goes on.
    ls::Guarded(this, "HUDManager UpdateLevelTxt", [this] { UpdateLevelTxt(); });
}

void HUDManager::OnDisable() {
    // Mirrors the subscriptions in OnEnable one for one. An event added there needs its partner
    // here, or a disabled HUD would go on reacting to it.
    GameManagerBase::OnLevelLoaded.Unsubscribe<HUDManagerBase>(this, &HUDManager::OnLevelLoaded);
    GameManagerBase::OnLevelStarted.Unsubscribe<HUDManagerBase>(this, &HUDManager::OnLevelStarted);
    GameManagerBase::OnCurrencyChanged.Unsubscribe<HUDManagerBase>(this,
                                                                   &HUDManager::OnCurrencyChanged);
    GameManagerBase::OnLevelCompleted.Unsubscribe<HUDManagerBase>(this,
                                                                  &HUDManager::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.Unsubscribe<HUDManagerBase>(this, &HUDManager::OnLevelFailed);
    GameManagerBase::OnLevelLoaded.Unsubscribe<&HUDManager::OnLevelLoad>(this);
    StorageManagerBase::LevelNumberStored.Unsubscribe<&HUDManager::OnLevelNumberStored>(this);
}

// ---- modifier buttons ---------------------------------------------------------------------------

void HUDManager::GetButtons() {
    // Emptied first, so calling this again rebuilds the list instead of doubling it.
    ModifierButtons.clear();
    if (!ModifierParentHUD) {
        ls::Log::Error(
            ls::Str("HUDManager '", GetGameObject().GetName(),
                    "': ModifierParentHUD is not set, so there are no modifier buttons"));
        return;
    }
    for (ls::Transform* child : ModifierParentHUD->GetTransform().Children()) {
        ModifiersData data;
        data.RectTransformComponenet = child->GetGameObject().GetComponent<ls::RectTransform>();
        data.ModifierButtonComponent = child->GetGameObject().GetComponent<ModifierButton>();
        // An entry is added for each child whatever components it has, which keeps the index equal
        // to the child order that ShowHumanButton and ShowSkateBoard count on.
        ModifierButtons.push_back(data);
    }
}

void HUDManager::ShowHumanButton() {
    // The at() call throws std::out_of_range if the parent had no children or GetButtons has not
    // filled the list.
    ShowScreen(ModifierButtons.at(0).RectTransformComponenet, glm::vec3(2.0f), I_ScaleTime);
}

void HUDManager::ShowSkateBoard() {
    // The first call after a level load also brings in entry 0. From a count of 0, one call pops
    // both buttons and leaves 1; a second call pops only entry 1 and leaves 2.
    if (AvailableModifiercount == 0) ShowHumanButton();
    ShowScreen(ModifierButtons.at(1).RectTransformComponenet, glm::vec3(2.0f), I_ScaleTime);
    ++AvailableModifiercount;
}

void HUDManager::OnLevelLoad() {
    // Back to 0, so the next ShowSkateBoard shows the on-foot button as well.
    AvailableModifiercount = 0;
}

// ---- settings panel -----------------------------------------------------------------------------

void HUDManager::ShowSettings() {
    // The panel still pops in at time scale 0 because PopTo runs on unscaled time.
    GetWorld().Time().TimeScale = 0.0f;
    References.BgPanel->GetGameObject().SetActive(true);
    // The copy has to come before TurnOffAllScreens, which empties the list, and before
    // ShowScreen, which adds the settings panel to it.
    m_ClosedActiveScreens = ActiveScreens;
    TurnOffAllScreens();
    ShowScreen(References.SettingsPanel);
}

void HUDManager::HideSettings() {
    // The earlier screens return at once, while the panel is still shrinking over a paused game.
    TurnOnScreens();
    ls::Ref<ls::RectTransform> panel = References.SettingsPanel;
    // The callback runs after this method has returned, so it holds references and tests them in
    // case the panel or the HUD has been destroyed meanwhile.
    ls::Ref<HUDManager> self(this);
    // The game resumes only once the panel has shrunk away.
    HideScreen(panel, [panel, self] {
        if (panel) panel->GetGameObject().SetActive(false);
        if (self) self->GetWorld().Time().TimeScale = 1.0f;
    });
}

void HUDManager::TurnOnScreens() {
    // Activating also lists the screen again, without duplicates. The copy may hold screens
    // destroyed while the panel was open, hence the test.
    for (const auto& screen : m_ClosedActiveScreens)
        if (screen) ActivateScreenObj(screen);
}
