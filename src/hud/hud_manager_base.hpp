#pragma once
// HUDManagerBase: the screen presenter under the game HUD. It holds the HUD's named elements,
// keeps ActiveScreens (what it has switched on and not yet off) and offers the presentation
// moves the whole game uses:
//
//   ShowScreen(rect, scale, time)   pop in from scale 0 to `scale`, on unscaled time, listed
//   ShowScreen(rect, callback)      pop in to HUD.Scale over HUD.ScaleTime, then the callback
//   HideScreen(rect, callback)      pop out to 0 (unlisted at once; stays on unless the
//                                   callback switches it off)
//   PunchRect(...)                  a looping yo-yo pulse of the scale, on game time
//
// A pop replaces a pop still running on the same element, and a punch a running punch (which
// it restarts from the element's resting scale); pops and punches leave each other alone.
//   ActivateScreenObj / DectivateScreenObj / TurnOffAllScreens   on/off and the list together
//   UpdateLevelTxt / UpdateCurrencyTxt                           the two labels from storage
//
// HUDManager (the derived class) wires the protected handlers to the game events.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "core/singleton.hpp"
#include "platform/tween/tween_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

class HUDManager;

// The HUD's named elements, filled by GetRefeences from the lower-case names of the hierarchy.
struct ReferenceStruct {
    ls::Ref<ls::RectTransform> WelcomeScreen;
    ls::Ref<ls::RectTransform> InGamePanel;
    ls::Ref<ls::RectTransform> LevelCompletePanel;
    ls::Ref<ls::RectTransform> LevelFailPanel;
    ls::Ref<ls::RectTransform> StartBtn;
    ls::Ref<ls::RectTransform> SettingsPanel;
    ls::Ref<ls::RectTransform> BgPanel;
    ls::Ref<ls::RectTransform> CurrencyImg;
    ls::Ref<ls::Text> LevelTxt;
    ls::Ref<ls::Text> CurrencyTxt;

    static void Reflect(ls::FieldTable<ReferenceStruct>& t);
};

class HUDManagerBase : public BrindleSDK::Singleton<HUDManager> {
    LS_OBJECT(HUDManagerBase, BrindleSDK::Singleton<HUDManager>, "HUDManagerBase")
public:
    using Method = std::function<void()>;

    ReferenceStruct References;
    // Public so the headless run's summary can list what is on screen.
    std::vector<ls::Ref<ls::GameObject>> ActiveScreens;

    // Fills References from this object's hierarchy and stores the currency icon's resting
    // scale in HUD.CurrencyImgScaleFactor.
    void GetRefeences();

    void ShowScreen(const ls::Ref<ls::RectTransform>& i_Screen, glm::vec3 Scale, float i_ScaleTime);
    void ShowScreen(const ls::Ref<ls::RectTransform>& i_Screen, Method i_Functintocall = nullptr);
    void HideScreen(const ls::Ref<ls::RectTransform>& i_Screen, Method i_Functintocall = nullptr);

    // The configured pulse (HUD.PunchScale over HUD.PunchTime after 1 s), from the element's
    // resting scale. `i_Loop` -1 pulses for ever.
    void PunchRect(const ls::Ref<ls::RectTransform>& i_Rect, int i_Loop, bool i_AddtoActiveScreen);
    // A pulse with its own numbers, from the uniform resting scale `i_OriginalScaleFactor`.
    void PunchRect(const ls::Ref<ls::RectTransform>& i_Rect, float i_ScaleFactor, float i_Time,
                   int i_Loop, float i_Delay, float i_OriginalScaleFactor,
                   bool i_AddtoActiveScreen);

    void ActivateScreenObj(const ls::Ref<ls::GameObject>& i_Screen);
    void DectivateScreenObj(const ls::Ref<ls::GameObject>& i_Screen);
    // Switches off and unlists every listed object but `i_ExcludedScreen`.
    void TurnOffAllScreens(const ls::Ref<ls::GameObject>& i_ExcludedScreen = {});

    void UpdateLevelTxt();
    void UpdateCurrencyTxt();
    void ShowLevelCompletePanel();

    bool IsListed(const ls::GameObject* screen) const;

    static void Reflect(ls::FieldTable<HUDManagerBase>& t);

protected:
    virtual void OnLevelLoaded();
    virtual void OnLevelStarted();
    virtual void OnLevelCompleted();
    virtual void OnLevelFailed();
    virtual void OnCurrencyChanged(int Currency);

    void AddToActiveScreens(ls::GameObject& screen);
    void RemoveFromActiveScreens(const ls::GameObject& screen);

private:
    // The HUD's own tweens on one element. A new pop replaces a running pop (a settings panel
    // reopened while it shrinks must not be switched off by the old shrink's end); a new punch
    // replaces a running punch and starts from the resting scale, so quick punches never leave
    // the element bigger than it was.
    struct ElementTweens {
        ls::Ref<ls::Transform> Target;
        glm::vec3 Rest{1.0f};
        ls::TweenHandle Pop;
        ls::TweenHandle Punch;
    };
    ElementTweens& TweensOf(ls::Transform& target);
    void PopTo(const ls::Ref<ls::RectTransform>& rect, glm::vec3 scale, float time, Method onDone);
    void StartPunch(ls::RectTransform& rect, ElementTweens& tweens, float scaleFactor, float time,
                    int loops, float delay, bool addToActiveScreens);

    std::vector<ElementTweens> m_ElementTweens;
};

// Singleton<HUDManager> needs HUDManager complete wherever its Awake is instantiated: seeing
// the base means seeing the game HUD too.
#include "hud/hud_manager.hpp"
