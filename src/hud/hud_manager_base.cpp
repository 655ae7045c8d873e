/*
 * Shows, hides and pulses the HUD's screens and labels, and answers the game's level and currency
 * events with them. GetRefeences must run first, because the handlers use the found elements
 * without checking them. ActiveScreens records which screens are on, and the show and hide methods
 * keep it in step so that TurnOffAllScreens can clear whatever is showing. Scale animations go
 * through one ElementTweens entry per element, with separate slots for a pop and a punch, so a new
 * animation replaces the running one of its kind.
 */
#include "hud/hud_manager_base.hpp"

#include <algorithm>
#include <string>

#include "core/extension_methods.hpp"
#include "core/game_config.hpp"
#include "core/storage_manager.hpp"
#include "hud/hud_buttons.hpp"
#include "platform/tween/tween.hpp"

using BrindleSDK::GameConfig;

namespace {
const BrindleSDK::HUD& Tuning() {
    // Read from the config at each call and not kept, so a changed value applies from the next
    // animation on.
    return GameConfig::Instance()->HUD;
}
} // namespace

void ReferenceStruct::Reflect(ls::FieldTable<ReferenceStruct>& t) {
    t.Field("WelcomeScreen", &ReferenceStruct::WelcomeScreen)
        .Field("InGamePanel", &ReferenceStruct::InGamePanel)
        .Field("LevelCompletePanel", &ReferenceStruct::LevelCompletePanel)
        .Field("LevelFailPanel", &ReferenceStruct::LevelFailPanel)
        .Field("StartBtn", &ReferenceStruct::StartBtn)
        .Field("SettingsPanel", &ReferenceStruct::SettingsPanel)
        .Field("BgPanel", &ReferenceStruct::BgPanel)
        .Field("CurrencyImg", &ReferenceStruct::CurrencyImg)
        .Field("LevelTxt", &ReferenceStruct::LevelTxt)
        .Field("CurrencyTxt", &ReferenceStruct::CurrencyTxt);
}

void HUDManagerBase::Reflect(ls::FieldTable<HUDManagerBase>& t) {
    t.Field("References", &HUDManagerBase::References)
        .Field("ActiveScreens", &HUDManagerBase::ActiveScreens);
}

// ---- set-up -------------------------------------------------------------------------------------

void HUDManagerBase::GetRefeences() {
    using E = ExtensionMethods;
    // The lookups start from the HUD's own transform, so the elements may sit at different depths
    // below it as long as their names match.
    const ls::Transform* root = &GetTransform();
    References.WelcomeScreen = E::FindDeepChild<ls::RectTransform>(root, "welcome");
    References.InGamePanel = E::FindDeepChild<ls::RectTransform>(root, "in_game");
    References.LevelCompletePanel = E::FindDeepChild<ls::RectTransform>(root, "levelcomplete");
    References.LevelFailPanel = E::FindDeepChild<ls::RectTransform>(root, "levelfail");
    References.StartBtn = E::FindDeepChild<ls::RectTransform>(root, "startbutton");
    References.SettingsPanel = E::FindDeepChild<ls::RectTransform>(root, "settings");
    References.BgPanel = E::FindDeepChild<ls::RectTransform>(root, "bgpanel");
    References.CurrencyTxt = E::FindDeepChild<ls::Text>(root, "currencytxt");
    References.CurrencyImg = E::FindDeepChild<ls::RectTransform>(root, "currencyimg");
    References.LevelTxt = E::FindDeepChild<ls::Text>(root, "leveltxt");
    // The currency pulse resets the icon to this scale first, so it must be the authored one.
    if (References.CurrencyImg)
        GameConfig::Instance()->HUD.CurrencyImgScaleFactor =
            References.CurrencyImg->GetTransform().GetLocalScale().x;
}

// ---- the list of screens that are on
// --------------------------------------------------------------

bool HUDManagerBase::IsListed(const ls::GameObject* screen) const {
    return std::any_of(ActiveScreens.begin(), ActiveScreens.end(),
                       [screen](const ls::Ref<ls::GameObject>& s) { return s.Get() == screen; });
}

void HUDManagerBase::AddToActiveScreens(ls::GameObject& screen) {
    // Keeps each screen in the list at most once, which is why RemoveFromActiveScreens can stop at
    // the first match.
    if (!IsListed(&screen)) ActiveScreens.emplace_back(&screen);
}

void HUDManagerBase::RemoveFromActiveScreens(const ls::GameObject& screen) {
    auto it =
        std::find_if(ActiveScreens.begin(), ActiveScreens.end(),
                     [&screen](const ls::Ref<ls::GameObject>& s) { return s.Get() == &screen; });
    // Removing a screen that is not listed does nothing, so a screen can be switched off twice.
    if (it != ActiveScreens.end()) ActiveScreens.erase(it);
}

void HUDManagerBase::ActivateScreenObj(const ls::Ref<ls::GameObject>& i_Screen) {
    // Switches the screen on at once, with no pop. The reference must not be null; TurnOnScreens
    // tests it before calling.
    i_Screen->SetActive(true);
    AddToActiveScreens(*i_Screen);
}

void HUDManagerBase::DectivateScreenObj(const ls::Ref<ls::GameObject>& i_Screen) {
    i_Screen->SetActive(false);
    RemoveFromActiveScreens(*i_Screen);
}

void HUDManagerBase::TurnOffAllScreens(const ls::Ref<ls::GameObject>& i_ExcludedScreen) {
    // A copy, because switching off shrinks the list under the walk.
    const std::vector<ls::Ref<ls::GameObject>> screens = ActiveScreens;
    for (const auto& screen : screens) {
        if (!screen) {
            // Destroyed since it was listed (a level's object): nothing to switch off.
            std::erase(ActiveScreens, screen);
            continue;
        }
        // The excluded screen stays both switched on and listed. A null exclusion spares nothing.
        if (i_ExcludedScreen && screen == i_ExcludedScreen) continue;
        DectivateScreenObj(screen);
    }
}

// ---- pops
// -------------------------------------------------------------------------------------------

HUDManagerBase::ElementTweens& HUDManagerBase::TweensOf(ls::Transform& target) {
    // Entries of destroyed elements are dropped at each lookup, so the list does not grow from
    // level to level. This and the emplace_back below can move the entries, so a returned
    // reference is good only until the next call.
    std::erase_if(m_ElementTweens, [](const ElementTweens& e) { return !e.Target; });
    for (ElementTweens& e : m_ElementTweens)
        if (e.Target.Get() == &target) return e;
    ElementTweens& e = m_ElementTweens.emplace_back();
    e.Target = &target;
    // This first value may be 0, as ShowScreen zeroes the scale before its pop gets here. Both
    // PunchRect forms set Rest themselves before a new punch starts from it.
    e.Rest = target.GetLocalScale();
    return e;
}

void HUDManagerBase::PopTo(const ls::Ref<ls::RectTransform>& rect, glm::vec3 scale, float time,
                           Method onDone) {
    ElementTweens& tweens = TweensOf(rect->GetTransform());
    // Two pops on one element would both write its scale, so the old one is stopped before the new
    // one starts.
    tweens.Pop.Kill();
    // Unscaled: pops go on while the settings panel holds the game at time scale 0.
    tweens.Pop = ls::Tweens::LocalScale(rect->GetTransform(), scale, time)
                     .SetEase(Tuning().Tween)
                     .SetUnscaled();
    // The callback is optional: the ShowScreen form that takes a scale passes nullptr.
    if (onDone) tweens.Pop.OnComplete(std::move(onDone));
}

void HUDManagerBase::ShowScreen(const ls::Ref<ls::RectTransform>& i_Screen, glm::vec3 Scale,
                                float i_ScaleTime) {
    // Zeroed before the object is switched on, so the screen cannot appear at its old size before
    // the pop begins.
    i_Screen->GetTransform().SetLocalScale(glm::vec3(0.0f));
    i_Screen->GetGameObject().SetActive(true);
    PopTo(i_Screen, Scale, i_ScaleTime, nullptr);
    AddToActiveScreens(i_Screen->GetGameObject());
}

void HUDManagerBase::ShowScreen(const ls::Ref<ls::RectTransform>& i_Screen,
                                Method i_Functintocall) {
    // The same steps as the other form, but with scale and duration from the config and a callback
    // for the end of the pop.
    const auto& hud = Tuning();
    i_Screen->GetTransform().SetLocalScale(glm::vec3(0.0f));
    i_Screen->GetGameObject().SetActive(true);
    PopTo(i_Screen, glm::vec3(hud.Scale), hud.ScaleTime, std::move(i_Functintocall));
    AddToActiveScreens(i_Screen->GetGameObject());
}

void HUDManagerBase::HideScreen(const ls::Ref<ls::RectTransform>& i_Screen,
                                Method i_Functintocall) {
    // Only shrinks the screen; the object stays active unless the callback switches it off, as
    // HideSettings does.
    PopTo(i_Screen, glm::vec3(0.0f), Tuning().ScaleTime, std::move(i_Functintocall));
    // Taken off the list right away, so a TurnOffAllScreens during the shrink does not cut it
    // short.
    RemoveFromActiveScreens(i_Screen->GetGameObject());
}

// ---- punches
// ----------------------------------------------------------------------------------------

void HUDManagerBase::StartPunch(ls::RectTransform& rect, ElementTweens& tweens, float scaleFactor,
                                float time, int loops, float delay, bool addToActiveScreens) {
    // The old pulse must stop before the scale is reset, and the reset must come before the new
    // tween, so that the pulse swings between Rest and Rest * scaleFactor and not from some point
    // halfway.
    tweens.Punch.Kill();
    ls::Transform& transform = rect.GetTransform();
    transform.SetLocalScale(tweens.Rest);
    // Game time: the start button's pulse stands still while settings pause the game.
    tweens.Punch = ls::Tweens::LocalScale(transform, tweens.Rest * scaleFactor, time)
                       .SetEase(Tuning().PunchEase)
                       .SetDelay(delay)
                       .SetLoops(loops, ls::LoopType::Yoyo);
    if (addToActiveScreens) AddToActiveScreens(rect.GetGameObject());
}

void HUDManagerBase::PunchRect(const ls::Ref<ls::RectTransform>& i_Rect, int i_Loop,
                               bool i_AddtoActiveScreen) {
    const auto& hud = Tuning();
    ElementTweens& tweens = TweensOf(i_Rect->GetTransform());
    // The resting scale is the one the element had when a pulse last started from rest, not
    // wherever a running pulse has taken it.
    if (!tweens.Punch.IsActive()) tweens.Rest = i_Rect->GetTransform().GetLocalScale();
    // Scale and time come from the config; the delay before the pulse is fixed at 1.
    StartPunch(*i_Rect, tweens, hud.PunchScale, hud.PunchTime, i_Loop, 1.0f, i_AddtoActiveScreen);
}

void HUDManagerBase::PunchRect(const ls::Ref<ls::RectTransform>& i_Rect, float i_ScaleFactor,
                               float i_Time, int i_Loop, float i_Delay, float i_OriginalScaleFactor,
                               bool i_AddtoActiveScreen) {
    ElementTweens& tweens = TweensOf(i_Rect->GetTransform());
    // Here the caller gives the resting scale, the same on all three axes, even if a pulse is
    // running. With a rest of 1, a second punch that arrives at scale 1.1 again peaks at 1.18, not
    // at 1.1 * 1.18 = 1.298.
    tweens.Rest = glm::vec3(i_OriginalScaleFactor);
    StartPunch(*i_Rect, tweens, i_ScaleFactor, i_Time, i_Loop, i_Delay, i_AddtoActiveScreen);
}

// ---- labels
// -----------------------------------------------------------------------------------------

void HUDManagerBase::UpdateLevelTxt() {
    // Shows the level number as storage gives it, with no offset added.
    References.LevelTxt->SetText("Level " +
                                 std::to_string(StorageManager::Instance()->CurrentLevel()));
}

void HUDManagerBase::UpdateCurrencyTxt() {
    // Reads the stored wallet, for when a level loads; later changes arrive with their amount in
    // OnCurrencyChanged.
    References.CurrencyTxt->SetText(std::to_string(StorageManager::Instance()->Wallet.Currency()));
}

void HUDManagerBase::ShowLevelCompletePanel() {
    // This panel has its own final scale in place of the config's; only the duration is shared.
    ShowScreen(References.LevelCompletePanel, glm::vec3(1.032795f), Tuning().ScaleTime);
}

// ---- game events --------------------------------------------------------------------------------

namespace {
ls::Ref<ls::GameObject> ObjectOf(const ls::Ref<ls::RectTransform>& rect) {
    // Lets the screen methods, which work on game objects, take the rect references kept in
    // References. The rect is dereferenced, so it must not be null.
    return &rect->GetGameObject();
}
} // namespace

void HUDManagerBase::OnLevelLoaded() {
    // Clearing comes first; done after the lines below, it would switch the welcome screen,
    // in-game panel and settings button off again.
    TurnOffAllScreens();
    ActivateScreenObj(ObjectOf(References.WelcomeScreen));
    ActivateScreenObj(ObjectOf(References.InGamePanel));
    ActivateScreenObj(&HUDButtons::Instance()->Buttons.SettingsButton->GetGameObject());
    UpdateLevelTxt();
    UpdateCurrencyTxt();
}

void HUDManagerBase::OnLevelStarted() {
    // The in-game panel is left on for play; only the welcome screen and the settings button go.
    DectivateScreenObj(ObjectOf(References.WelcomeScreen));
    DectivateScreenObj(&HUDButtons::Instance()->Buttons.SettingsButton->GetGameObject());
}

void HUDManagerBase::OnLevelCompleted() {
    // Shown first, which lists the panel, then spared by the exclusion while the other listed
    // screens go off.
    ShowLevelCompletePanel();
    TurnOffAllScreens(ObjectOf(References.LevelCompletePanel));
}

void HUDManagerBase::OnLevelFailed() {
    // Unlike the complete panel, this one pops to the config's scale.
    ShowScreen(References.LevelFailPanel);
    TurnOffAllScreens(ObjectOf(References.LevelFailPanel));
}

void HUDManagerBase::OnCurrencyChanged(int Currency) {
    // Uses the amount the event carries, without going back to the wallet.
    References.CurrencyTxt->SetText(std::to_string(Currency));
    // Two yoyo loops make one beat: 0.05 up to 1.18 times the authored scale and 0.05 back down,
    // so the icon ends at its resting size.
    PunchRect(References.CurrencyImg, 1.18f, 0.05f, 2, 0.0f, Tuning().CurrencyImgScaleFactor, true);
}
