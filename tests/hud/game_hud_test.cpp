// The game HUD: the modifier buttons and the settings panel that pauses the game.
#include <gtest/gtest.h>

#include "hud_fixture.hpp"
#include "platform/scene/time.hpp"

namespace {

using hudtest::HudGame;
using Names = std::vector<std::string>;

TEST(GameHud, FirstSkateboardOfALevelBringsBothButtonsLaterOnesOnlyTheRide) {
    HudGame game;
    game.Frames(1);
    game.game->StartLevel();
    auto& hud = game.Hud();

    hud.ShowSkateBoard();
    game.Seconds(0.3f);
    EXPECT_EQ(hud.GetAvailableModifiercount(), 1);
    EXPECT_EQ(game.ScaleOf("onfootbutton"), glm::vec3(2.0f));
    EXPECT_EQ(game.ScaleOf("ridebutton"), glm::vec3(2.0f));

    // The on-foot button pressed down (scale 3) stays as it is; only the ride button pops.
    hud.ShowScreen(hud.ModifierButtons[0].RectTransformComponenet, glm::vec3(3.0f), 0.09f);
    hud.ShowSkateBoard();
    EXPECT_EQ(game.ScaleOf("ridebutton"), glm::vec3(0.0f));
    game.Seconds(0.3f);
    EXPECT_EQ(hud.GetAvailableModifiercount(), 2);
    EXPECT_EQ(game.ScaleOf("onfootbutton"), glm::vec3(3.0f));
    EXPECT_EQ(game.Listed(), (Names{"in_game", "onfootbutton", "ridebutton"}));

    // A new level starts the count again with both buttons off.
    game.game->LevelComplete();
    game.game->NextLevel();
    EXPECT_EQ(hud.GetAvailableModifiercount(), 0);
    EXPECT_FALSE(game.IsOn("onfootbutton"));
    EXPECT_FALSE(game.IsOn("ridebutton"));
}

TEST(GameHud, SettingsPauseAndGiveBackExactlyTheScreensThatWereOn) {
    HudGame game;
    game.Frames(1);
    ASSERT_TRUE(game.Tap("settingbutton"));
    EXPECT_EQ(game.world->Time().TimeScale, 0.0f);
    EXPECT_EQ(game.Listed(), Names{"settings"});
    EXPECT_TRUE(game.IsOn("bgpanel"));
    for (const char* name : {"welcome", "in_game", "settingbutton"})
        EXPECT_FALSE(game.IsOn(name)) << name;
    game.Seconds(0.5f);
    EXPECT_EQ(game.ScaleOf("settings"), glm::vec3(1.0f));

    ASSERT_TRUE(game.Tap("settingclosebutton"));
    EXPECT_EQ(game.Listed(), (Names{"welcome", "in_game", "settingbutton"}));
    for (const char* name : {"welcome", "in_game", "settingbutton"})
        EXPECT_TRUE(game.IsOn(name)) << name;
    // Still paused while the panel shrinks (0.25 s of real time), running once it is gone.
    EXPECT_EQ(game.world->Time().TimeScale, 0.0f);
    EXPECT_TRUE(game.IsOn("settings"));
    game.Seconds(0.3f);
    EXPECT_EQ(game.world->Time().TimeScale, 1.0f);
    EXPECT_FALSE(game.IsOn("settings"));
    // The backdrop is left on; it sits inside the panel, so it is gone from the screen too.
    EXPECT_TRUE(game.IsOn("bgpanel"));
    EXPECT_FALSE(game.Find("bgpanel")->ActiveInHierarchy());

    // The player can start as before.
    ASSERT_TRUE(game.Tap("startbutton"));
    EXPECT_EQ(game.Listed(), Names{"in_game"});
}

TEST(GameHud, SettingsReopenedWhileClosingStayOpenAndPaused) {
    HudGame game;
    game.Frames(1);
    auto& hud = game.Hud();
    hud.ShowSettings();
    game.Seconds(0.5f);
    hud.HideSettings();
    game.Frames(3); // the panel is still shrinking
    hud.ShowSettings();
    game.Seconds(0.5f);
    // The old shrink's end neither switched the panel off nor resumed the game.
    EXPECT_TRUE(game.IsOn("settings"));
    EXPECT_EQ(game.ScaleOf("settings"), glm::vec3(1.0f));
    EXPECT_EQ(game.world->Time().TimeScale, 0.0f);
    EXPECT_EQ(game.Listed(), Names{"settings"});
}

TEST(GameHud, SwitchingTheHudOffAndOnAgainLeavesOneSetOfHandlers) {
    HudGame game;
    using B = BrindleSDK::GameManagerBase;
    const size_t loaded = B::OnLevelLoaded.Count();
    const size_t currency = B::OnCurrencyChanged.Count();
    game.root->SetActive(false);
    EXPECT_EQ(B::OnLevelLoaded.Count(), loaded - 3); // presenter, HUD and touch field
    EXPECT_EQ(B::OnCurrencyChanged.Count(), currency - 1);
    game.root->SetActive(true);
    EXPECT_EQ(B::OnLevelLoaded.Count(), loaded);
    EXPECT_EQ(B::OnCurrencyChanged.Count(), currency);
    // Still one listener per button: a click does its work once.
    EXPECT_EQ(game.Buttons().SfxButton->ListenerCount(), 1);
    EXPECT_EQ(game.Buttons().StartButton->ListenerCount(), 1);
}

} // namespace
