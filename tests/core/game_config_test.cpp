// SingletonAsset<T> lookup and the GameConfig asset as content authors it.
#include <gtest/gtest.h>

#include "core/game_config.hpp"
#include "core/register_core_types.hpp"
#include "platform/content/content.hpp"

namespace {

using BrindleSDK::GameConfig;

// The tests compare this text and the next one in full, so a change of wording in the lookup must
// be made here as well.
const char* const kMissing = "[SingletonAsset] Something is wrong. Can't find the object - "
                             "BrindleSDK.GameConfig. Put its asset file in content/config/ so it "
                             "is loaded at start-up.";
const char* const kSeveral =
    "[SingletonAsset] You have more than 1 object of type - BrindleSDK.GameConfig. Choosing first.";

// Turns console logging off for the scope and on again in the destructor, so it is restored even
// when a failed ASSERT leaves the test early. LogCapture still receives the lines meanwhile.
struct QuietConsole {
    QuietConsole() { ls::Log::SetConsoleEnabled(false); }
    ~QuietConsole() { ls::Log::SetConsoleEnabled(true); }
};

// Gives a new config to the world, which owns it from then on. The returned reference must not be
// used once that world is destroyed.
GameConfig& AddConfig(ls::World& world, const std::string& name) {
    auto& config = static_cast<GameConfig&>(world.Assets().Add(std::make_unique<GameConfig>()));
    config.SetName(name);
    return config;
}

// A failed lookup is not remembered: the two reads below log two errors, and a config added
// afterwards is found by the next read.
TEST(SingletonAsset, MissingLogsOnEveryReadAndReturnsEmptyUntilOneIsLoaded) {
    ls::World world;
    ls::LogCapture log;
    QuietConsole quiet;
    EXPECT_FALSE(GameConfig::Instance());
    EXPECT_EQ(GameConfig::Instance().Get(), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, ls::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, kMissing);
    // A reader that goes on regardless is stopped by a MissingReference, not a crash.
    EXPECT_THROW((void)GameConfig::Instance()->Gameplay.HealingTime, ls::MissingReference);

    GameConfig& config = AddConfig(world, "GameConfig");
    // Drops the errors of the earlier reads, so the check below sees only what the successful read
    // logs.
    log.Clear();
    EXPECT_EQ(GameConfig::Instance().Get(), &config);
    EXPECT_TRUE(log.Lines().empty());
}

// The first read meets two configs, logs once and keeps the one added first. The second read
// returns the kept one without counting again, hence one line for two reads.
TEST(SingletonAsset, SeveralLogOnceAndTheFirstIsKept) {
    ls::World world;
    GameConfig& first = AddConfig(world, "A");
    AddConfig(world, "B");
    ls::LogCapture log;
    QuietConsole quiet;
    EXPECT_EQ(GameConfig::Instance().Get(), &first);
    EXPECT_EQ(GameConfig::Instance().Get(), &first);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, kSeveral);
}

TEST(SingletonAsset, KeptUntilItsWorldIsGone) {
    // Held by pointer so that the world can be destroyed in the middle of the test.
    auto w1 = std::make_unique<ls::World>();
    GameConfig& old = AddConfig(*w1, "GameConfig");
    EXPECT_EQ(GameConfig::Instance().Get(), &old);
    // `old` dies with its world here. The lookup must let go of it too, or the read below would
    // return a dead object instead of the config in the second world.
    w1.reset();

    ls::World w2;
    GameConfig& fresh = AddConfig(w2, "GameConfig");
    EXPECT_EQ(GameConfig::Instance().Get(), &fresh);
}

// Gives each test its own world and library, with the core types registered and two level
// templates ready to be referred to. A test adds its JSON to the library and then loads it into
// the world.
class GameConfigContent : public ::testing::Test {
protected:
    GameConfigContent() {
        RegisterCoreTypes();
        // The JSON in the tests refers to these templates by name. Only level_01 and level_02
        // exist, which is why level_09 further down cannot be resolved.
        library.AddTemplate("level_01", {{"name", "Level 1"}});
        library.AddTemplate("level_02", {{"name", "Level 2"}});
    }
    ls::World world;
    ls::ContentLibrary library;
};

TEST_F(GameConfigContent, EveryFieldIsAuthored) {
    // The numbers differ from each other within the HUD, and so do the speeds and the rates among
    // the ways of moving, so a field read into the wrong place shows up. The levels are listed as
    // level_02, level_01 to prove that the authored order is kept.
    const auto file = nlohmann::json::parse(R"({
      "type": "GameConfig", "name": "GameConfig", "fields": {
        "Levels": {"LevelsPrefabs": [{"template": "level_02"}, {"template": "level_01"}]},
        "HUD": {"PunchEase": "OutBack", "PunchTime": 0.2, "PunchScale": 1.2, "Scale": 1.05,
                "ScaleTime": 0.3, "Tween": "InOutSine", "CurrencyImgScaleFactor": 1,
                "TapToStartScale": 1.1, "MoveFactor": 60, "ToggleTime": 0.15},
        "Gameplay": {
          "Human": {"MaxSpeed": 6, "AccelearationRate": 3},
          "InjuredHuman": {"MaxSpeed": 3, "AccelearationRate": 1.5},
          "IOBot": {"MaxSpeed": 5.5, "AccelearationRate": 2.5},
          "SkateBoardSpeed": {"MaxSpeed": 9, "AccelearationRate": 4},
          "bicycleSpeed": {"MaxSpeed": 12, "AccelearationRate": 5},
          "shoeSpeed": {"MaxSpeed": 7.5, "AccelearationRate": 3.5},
          "ShowModifierButtons": true, "HealingTime": 2.5, "MaxSpeedForWindEffect": 8}}})");
    // AddAssets takes in the parsed file under the path used in messages; the objects appear in
    // the world only with LoadAssets, so the order of the two matters.
    ASSERT_TRUE(library.AddAssets(file, "config/game_config.json"));
    ASSERT_TRUE(library.LoadAssets(world));

    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    const auto& prefabs = config->Levels.LevelsPrefabs;
    ASSERT_EQ(prefabs.size(), 2u);
    // Compares addresses: the entry must point at the library's own template.
    EXPECT_EQ(prefabs[0].Target, library.FindTemplate("level_02"));
    EXPECT_EQ(prefabs[1].Target, library.FindTemplate("level_01"));

    const BrindleSDK::HUD& hud = config->HUD;
    EXPECT_EQ(hud.PunchEase, ls::Ease::OutBack);
    EXPECT_EQ(hud.Tween, ls::Ease::InOutSine);
    EXPECT_FLOAT_EQ(hud.PunchTime, 0.2f);
    EXPECT_FLOAT_EQ(hud.PunchScale, 1.2f);
    EXPECT_FLOAT_EQ(hud.Scale, 1.05f);
    EXPECT_FLOAT_EQ(hud.ScaleTime, 0.3f);
    EXPECT_FLOAT_EQ(hud.CurrencyImgScaleFactor, 1);
    EXPECT_FLOAT_EQ(hud.TapToStartScale, 1.1f);
    EXPECT_FLOAT_EQ(hud.MoveFactor, 60);
    EXPECT_FLOAT_EQ(hud.ToggleTime, 0.15f);

    const BrindleSDK::Gameplay& play = config->Gameplay;
    // Pairs each loaded entry with its expected MaxSpeed and AccelearationRate, in that order, so
    // one loop can compare them all.
    const std::pair<const BrindleSDK::ModifierProperties*, BrindleSDK::ModifierProperties> ways[] =
        {
            {&play.Human, {6, 3}},         {&play.InjuredHuman, {3, 1.5f}},
            {&play.IOBot, {5.5f, 2.5f}},   {&play.SkateBoardSpeed, {9, 4}},
            {&play.bicycleSpeed, {12, 5}}, {&play.shoeSpeed, {7.5f, 3.5f}},
        };
    for (const auto& [actual, expected] : ways) {
        EXPECT_FLOAT_EQ(actual->MaxSpeed, expected.MaxSpeed);
        EXPECT_FLOAT_EQ(actual->AccelearationRate, expected.AccelearationRate);
    }
    EXPECT_TRUE(play.ShowModifierButtons);
    EXPECT_FLOAT_EQ(play.HealingTime, 2.5f);
    EXPECT_FLOAT_EQ(play.MaxSpeedForWindEffect, 8);
}

// Covers both kinds of gap: HUD is present with a single field, while Levels and Gameplay are left
// out altogether. Numbers become 0, flags false and lists empty, but both easings become OutQuad.
TEST_F(GameConfigContent, LeftOutFieldsAreZeroAndEasingsTheTweenDefault) {
    const auto file = nlohmann::json::parse(
        R"({"type": "GameConfig", "name": "GameConfig", "fields": {"HUD": {"PunchTime": 0.2}}})");
    ASSERT_TRUE(library.AddAssets(file, "config/game_config.json"));
    ASSERT_TRUE(library.LoadAssets(world));
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->Levels.LevelsPrefabs.empty());
    EXPECT_EQ(config->HUD.PunchEase, ls::Ease::OutQuad);
    EXPECT_EQ(config->HUD.Tween, ls::Ease::OutQuad);
    EXPECT_FLOAT_EQ(config->HUD.Scale, 0);
    EXPECT_FLOAT_EQ(config->Gameplay.Human.MaxSpeed, 0);
    EXPECT_FALSE(config->Gameplay.ShowModifierButtons);
}

TEST_F(GameConfigContent, BadValuesAreReportedWithFileAndPath) {
    // Holds four separate faults: a word for a number, an unknown field, an unknown easing and a
    // missing template. Reading must carry on after each one, because a single load has to report
    // them all.
    const auto file = nlohmann::json::parse(R"({"type": "GameConfig", "name": "GameConfig",
        "fields": {"Gameplay": {"Human": {"MaxSpeed": "fast"}, "Speed": 3},
                   "HUD": {"Tween": "Wobbly"},
                   "Levels": {"LevelsPrefabs": [{"template": "level_09"}]}}})");
    // Adding still succeeds, since the values are judged only when LoadAssets reads them into
    // objects.
    ASSERT_TRUE(library.AddAssets(file, "config/game_config.json"));
    ls::LogCapture log;
    QuietConsole quiet;
    EXPECT_FALSE(library.LoadAssets(world));
    EXPECT_TRUE(log.Contains("config/game_config.json: /fields/Gameplay/Human/MaxSpeed: expected a "
                             "number, got \"fast\""));
    EXPECT_TRUE(log.Contains("config/game_config.json: /fields/Gameplay/Speed: unknown field"));
    EXPECT_TRUE(
        log.Contains("config/game_config.json: /fields/HUD/Tween: unknown value \"Wobbly\""));
    // The 0 is the position in the list, counted from zero, so an author can tell which entry is
    // wrong.
    EXPECT_TRUE(log.Contains("/fields/Levels/LevelsPrefabs/0: unresolved template \"level_09\""));
}

} // namespace
