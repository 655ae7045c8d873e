// The screen presenter: the screens through a level, the labels, pops, punches and the list.
#include <gtest/gtest.h>

#include "core/storage_keys.hpp"
#include "hud_fixture.hpp"
#include "platform/scene/time.hpp"

namespace {

using hudtest::HudGame;
using Names = std::vector<std::string>;

const Names kWelcome{"welcome", "in_game", "settingbutton"};

void ExpectScale(const glm::vec3& actual, float expected) {
    EXPECT_NEAR(actual.x, expected, 1e-4f);
    EXPECT_NEAR(actual.y, expected, 1e-4f);
    EXPECT_NEAR(actual.z, expected, 1e-4f);
}

struct Ending {
    const char* Name;
    void (BrindleSDK::GameManager::*Raise)();
    const char* Panel;
    float Scale; // where its pop in ends (HUD.Scale is 1 in the fixture)
};

class ScreenFlow : public testing::TestWithParam<Ending> {};

TEST_P(ScreenFlow, LoadStartEndAndNextLoad) {
    const Ending& ending = GetParam();
    HudGame game;
    game.Frames(1);
    EXPECT_EQ(game.Listed(), kWelcome);
    EXPECT_TRUE(game.IsOn("welcome") && game.IsOn("in_game") && game.IsOn("settingbutton"));

    game.game->StartLevel();
    EXPECT_EQ(game.Listed(), Names{"in_game"});
    EXPECT_FALSE(game.IsOn("welcome"));
    EXPECT_FALSE(game.IsOn("settingbutton"));

    (game.game->*ending.Raise)();
    EXPECT_EQ(game.Listed(), Names{ending.Panel});
    EXPECT_FALSE(game.IsOn("in_game"));
    game.Seconds(0.5f);
    EXPECT_TRUE(game.IsOn(ending.Panel));
    ExpectScale(game.ScaleOf(ending.Panel), ending.Scale);

    // Every load, the next level's or the same again, comes back to the welcome state.
    game.game->NextLevel();
    game.Frames(1);
    EXPECT_EQ(game.Listed(), kWelcome);
    EXPECT_FALSE(game.IsOn(ending.Panel));
    EXPECT_EQ(game.Hud().References.LevelTxt->Value, "Level 2");
}

INSTANTIATE_TEST_SUITE_P(HudPresenter, ScreenFlow,
                         testing::Values(Ending{"Won", &BrindleSDK::GameManager::LevelComplete,
                                                "levelcomplete", 1.032795f},
                                         Ending{"Lost", &BrindleSDK::GameManager::LevelFail,
                                                "levelfail", 1.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(HudPresenter, LabelsShowTheStoredLevelAndCurrency) {
    HudGame game;
    game.Prefs().SetInt(StorageKeys::CurrentLevel, 12);
    game.Frames(1);
    EXPECT_EQ(game.Hud().References.LevelTxt->Value, "Level 12");
    EXPECT_EQ(game.Hud().References.CurrencyTxt->Value, "0");

    game.storage->CurrentLevel(1);
    EXPECT_EQ(game.Hud().References.LevelTxt->Value, "Level 1");
}

TEST(HudPresenter, CurrencyChangePulsesTheIconWhichThenLeavesWithTheLevel) {
    HudGame game;
    game.Frames(1);
    game.game->StartLevel();
    game.storage->Wallet.Currency(7);
    EXPECT_EQ(game.Hud().References.CurrencyTxt->Value, "7");
    EXPECT_EQ(game.Listed(), (Names{"in_game", "currencyimg"}));
    game.Frames(3); // 0.05 s: at the top of the pulse
    EXPECT_GT(game.ScaleOf("currencyimg").x, 1.1f);
    game.Seconds(0.2f);
    ExpectScale(game.ScaleOf("currencyimg"), 1.0f);

    // Listed, so the level's end switches it off and the next load leaves it off.
    game.game->LevelComplete();
    EXPECT_FALSE(game.IsOn("currencyimg"));
    game.game->NextLevel();
    game.Frames(1);
    EXPECT_FALSE(game.IsOn("currencyimg"));
}

TEST(HudPresenter, ShowingTwiceListsOnceAndRestartsFromZero) {
    HudGame game;
    game.Frames(1);
    auto& hud = game.Hud();
    hud.ShowScreen(hud.References.LevelFailPanel);
    game.Seconds(0.5f);
    hud.ShowScreen(hud.References.LevelFailPanel);
    ExpectScale(game.ScaleOf("levelfail"), 0.0f);
    EXPECT_EQ(game.Listed(), (Names{"welcome", "in_game", "settingbutton", "levelfail"}));
}

TEST(HudPresenter, HidingUnlistsAtOnceAndLeavesTheObjectOnAtZero) {
    HudGame game;
    game.Frames(1);
    auto& hud = game.Hud();
    int calls = 0;
    hud.HideScreen(hud.References.WelcomeScreen, [&] { ++calls; });
    EXPECT_EQ(game.Listed(), (Names{"in_game", "settingbutton"}));
    EXPECT_EQ(calls, 0);
    game.Seconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(game.IsOn("welcome"));
    ExpectScale(game.ScaleOf("welcome"), 0.0f);
}

TEST(HudPresenter, TurnOffAllScreensSparesTheExcludedObjectAndItsPlace) {
    HudGame game;
    game.Frames(1);
    auto& hud = game.Hud();
    ls::Ref<ls::GameObject> inGame = game.Find("in_game");
    inGame->SetActive(false); // listed but off: the exclusion keeps that state too
    hud.TurnOffAllScreens(inGame);
    EXPECT_EQ(game.Listed(), Names{"in_game"});
    EXPECT_FALSE(game.IsOn("in_game"));
    EXPECT_FALSE(game.IsOn("welcome"));

    hud.TurnOffAllScreens();
    EXPECT_TRUE(game.Listed().empty());
    hud.TurnOffAllScreens(); // on an empty list: nothing happens
    EXPECT_TRUE(game.Listed().empty());
    // Never listed, so never touched.
    EXPECT_TRUE(game.IsOn("touchfield"));
}

TEST(HudPresenter, PopsRunWhilePausedAndTheStartPulseWaits) {
    HudGame game;
    game.Frames(1);
    game.world->Time().TimeScale = 0.0f;
    glm::vec3 startRest = game.ScaleOf("startbutton");
    auto& hud = game.Hud();
    hud.ShowScreen(hud.References.LevelFailPanel);
    hud.HideScreen(hud.References.WelcomeScreen);
    game.Seconds(2.0f); // past the pulse's 1 s delay
    ExpectScale(game.ScaleOf("levelfail"), 1.0f);
    ExpectScale(game.ScaleOf("welcome"), 0.0f);
    EXPECT_EQ(game.ScaleOf("startbutton"), startRest);

    game.world->Time().TimeScale = 1.0f;
    game.Seconds(1.1f);
    EXPECT_GT(game.ScaleOf("startbutton").x, startRest.x);
}

// Punches that follow each other quickly must still come back to the scale the element rests
// at, whichever form started them.
TEST(HudPresenter, QuickPunchesReturnToTheRestingScale) {
    HudGame game;
    game.Frames(1);
    auto& hud = game.Hud();

    // The currency pulse (long form), three coins one frame apart.
    for (int i = 1; i <= 3; ++i) {
        game.storage->Wallet.Currency(i);
        game.Frames(1);
    }
    game.Seconds(0.5f);
    ExpectScale(game.ScaleOf("currencyimg"), 1.0f);

    // The configured pulse (short form), punched again in the middle of its first leg.
    ls::Ref<ls::RectTransform> card = game.Find("levelfail")->GetComponent<ls::RectTransform>();
    hud.PunchRect(card, 2, false);
    game.Seconds(1.1f); // the 1 s delay, then half a leg
    ASSERT_GT(game.ScaleOf("levelfail").x, 1.0f);
    hud.PunchRect(card, 2, false);
    game.Seconds(1.6f);
    ExpectScale(game.ScaleOf("levelfail"), 1.0f);
}

} // namespace
