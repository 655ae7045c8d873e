// The HUD is authored by names only: creating it fills every reference before anything runs.
#include <gtest/gtest.h>

#include "hud_fixture.hpp"

namespace {

using hudtest::HudGame;
using hudtest::Json;

// An unfilled reference becomes "<empty>", so a failed comparison prints the name that was
// expected instead of crashing on a null pointer.
std::string NameOf(const ls::Component* c) {
    return c ? std::string(c->GetGameObject().GetName()) : "<empty>";
}

// No frame is run here: the references, knobs, modifier buttons and listeners checked below must
// be in place once the HudGame constructor has instantiated the HUD.
TEST(HudSetUp, TheAuthoredHudFindsEveryElementByName) {
    HudGame game;
    // On failure the first captured log line is printed, whatever its level; the check for an
    // empty log keeps the index valid.
    EXPECT_EQ(game.Log.Count(ls::LogLevel::Error), 0)
        << (game.Log.Lines().empty() ? "" : game.Log.Lines()[0].text);

    const ReferenceStruct& refs = game.Hud().References;
    const ::Buttons& buttons = game.Buttons();
    // Pointers to the common base let one table hold buttons, texts, images and plain rects. The
    // name "startbutton" stands twice because the presenter and the button list hold their own
    // references to it.
    const std::pair<const ls::Component*, const char*> expected[] = {
        {refs.WelcomeScreen.Get(), "welcome"},
        {refs.InGamePanel.Get(), "in_game"},
        {refs.LevelCompletePanel.Get(), "levelcomplete"},
        {refs.LevelFailPanel.Get(), "levelfail"},
        {refs.StartBtn.Get(), "startbutton"},
        {refs.SettingsPanel.Get(), "settings"},
        {refs.BgPanel.Get(), "bgpanel"},
        {refs.CurrencyImg.Get(), "currencyimg"},
        {refs.LevelTxt.Get(), "leveltxt"},
        {refs.CurrencyTxt.Get(), "currencytxt"},
        {buttons.StartButton.Get(), "startbutton"},
        {buttons.SettingsButton.Get(), "settingbutton"},
        {buttons.SettingsCloseButton.Get(), "settingclosebutton"},
        {buttons.SfxButton.Get(), "sfxbutton"},
        {buttons.MusicButton.Get(), "musicbutton"},
        {buttons.VibrationButton.Get(), "vibrationbutton"},
        {buttons.NextLevelButton.Get(), "nextlevelbutton"},
        {buttons.RestartButton.Get(), "restartbutton"},
        {game.Bar().FillImage.Get(), "fillimg"},
    };
    // NameOf returns a std::string, so this compares the text and not the character pointers.
    for (const auto& [component, name] : expected)
        EXPECT_EQ(NameOf(component), name);

    // Each knob is its switch's first child.
    EXPECT_EQ(game.Settings().GetSfxKnob()->GetTransform().GetParent(),
              &buttons.SfxButton->GetTransform());
    EXPECT_EQ(game.Settings().GetMusicKnob()->GetTransform().GetParent(),
              &buttons.MusicButton->GetTransform());
    EXPECT_EQ(game.Settings().GetVibrationKnob()->GetTransform().GetParent(),
              &buttons.VibrationButton->GetTransform());

    // On-foot button first, ride button second, each with its ModifierButton.
    const auto& modifiers = game.Hud().ModifierButtons;
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(modifiers.size(), 2u);
    EXPECT_EQ(NameOf(modifiers[0].RectTransformComponenet.Get()), "onfootbutton");
    EXPECT_EQ(NameOf(modifiers[1].RectTransformComponenet.Get()), "ridebutton");
    EXPECT_TRUE(modifiers[0].ModifierButtonComponent && modifiers[1].ModifierButtonComponent);

    // Every button has its one listener.
    EXPECT_EQ(buttons.StartButton->ListenerCount(), 1);
    EXPECT_EQ(buttons.RestartButton->ListenerCount(), 1);
}

// A HUD whose names sit at other depths than in hud.json, with a resting currency scale of 1.5
// and no restart button.
Json SmallHud() {
    // Makes one object of the tree, with RectTransform put in front of the components given. A
    // `{}` argument arrives as JSON null, on which insert would throw, so anything that is not an
    // array is replaced with an empty one first.
    auto node = [](const char* name, Json components = Json::array(),
                   Json children = Json::array()) {
        if (!components.is_array()) components = Json::array();
        if (!children.is_array()) children = Json::array();
        components.insert(components.begin(), Json{{"type", "RectTransform"}});
        return Json{{"name", name}, {"components", components}, {"children", children}};
    };
    Json button = Json::array({{{"type", "Button"}}});
    Json text = Json::array({{{"type", "Text"}}});
    // The same value is copied under the three switches, giving each a single child to serve as
    // its knob.
    Json toggle = Json::array({node("knob")});
    // Built ahead of the tree because node() has no parameter for a transform.
    Json currencyImg = node("currencyimg");
    currencyImg["transform"] = {{"scale", {1.5, 1.5, 1}}};
    // Compared with a flat HUD, the labels, the currency icon and the fill image sit two levels
    // down, under deep/in_game. The modifier parent is given as a path, deep/mods, while the other
    // elements must be found by name. The levelfail panel has no children, which is what leaves
    // "restartbutton" out.
    return {
        {"name", "SmallHud"},
        {"components",
         Json::array({{{"type", "Canvas"}},
                      {{"type", "HUDManager"}, {"ModifierParentHUD", {{"ref", "deep/mods"}}}},
                      {{"type", "HUDButtons"}},
                      {{"type", "SettingsManager"}},
                      {{"type", "ProgressBar"}}})},
        {"children",
         Json::array(
             {node("welcome", {},
                   Json::array({node("startbutton", button), node("settingbutton", button)})),
              node("deep", {},
                   Json::array(
                       {node("in_game", {},
                             Json::array({node("leveltxt", text), node("currencytxt", text),
                                          currencyImg,
                                          node("fillimg", Json::array({{{"type", "Image"}}}))})),
                        node("mods", {},
                             Json::array(
                                 {node("a", Json::array({{{"type", "ModifierButton"}}})),
                                  node("b", Json::array({{{"type", "ModifierButton"}}}))}))})),
              node("levelcomplete", {}, Json::array({node("nextlevelbutton", button)})),
              node("levelfail"),
              node("settings", {},
                   Json::array({node("sfxbutton", button, toggle),
                                node("musicbutton", button, toggle),
                                node("vibrationbutton", button, toggle),
                                node("settingclosebutton", button)})),
              node("bgpanel")})}};
}

// A missing element must cost one error and nothing more: the lookups and listeners for the other
// elements still have to work, and the first frame must still reach the welcome screen.
TEST(HudSetUp, LooksNamesUpAtAnyDepthAndNamesWhatIsMissing) {
    HudGame game(SmallHud());
    // The one missing name is reported; everything else was found and wired.
    EXPECT_EQ(game.Log.Count(ls::LogLevel::Error), 1);
    // Together with the count of one above, this shows that the single error is the one for the
    // button left out.
    EXPECT_TRUE(game.Log.Contains("FindDeepChild didn't find: 'restartbutton'"));
    EXPECT_EQ(NameOf(game.Hud().References.LevelTxt.Get()), "leveltxt");
    EXPECT_EQ(NameOf(game.Bar().FillImage.Get()), "fillimg");
    // These two are called "a" and "b", so they can only have been found through their parent and
    // not by a fixed name.
    EXPECT_EQ(game.Hud().ModifierButtons.size(), 2u);
    // HudTuning sets no such factor; 1.5 is the x and y scale authored on currencyimg, so the
    // value was taken from the object while the HUD was being set up.
    EXPECT_FLOAT_EQ(game.Tuning().CurrencyImgScaleFactor, 1.5f);
    EXPECT_EQ(game.Buttons().NextLevelButton->ListenerCount(), 1);

    // The first frame loads the level, which lists the opening screens and writes the level label.
    game.Frames(1);
    EXPECT_EQ(game.Listed(), (std::vector<std::string>{"welcome", "in_game", "settingbutton"}));
    EXPECT_EQ(game.Hud().References.LevelTxt->Value, "Level 1");
}

} // namespace
