// The skateboard in button mode, in the real game: the contact changes the look and shows the
// ride button but no speed; holding the ride button rides, letting go stops on the board.
#include <gtest/gtest.h>

#include "core/game_config.hpp"
#include "core/game_manager.hpp"
#include "hud/hud_manager.hpp"
#include "modifiers/scate_board_modifier.hpp"
#include "platform/anim/animator.hpp"
#include "platform/physics/physics.hpp"
#include "runner/player_runner.hpp"
#include "support/game_fixture.hpp"

namespace {

// Reads x alone, which is enough here because the checks compare a single number for the whole
// button.
float ScaleOf(const ls::Ref<ls::RectTransform>& rect) {
    return rect->GetTransform().GetLocalScale().x;
}

// Follows one board through contact, press, release and a second press. The ride button's resting
// scale tells the states apart: 2 after the contact, 3 while held, and 2 again after letting go.
TEST(SkateBoardButtonMode, ContactShowsTheRideButtonAndPressingItRidesAndPopsIt) {
    lstest::GameFixture game;
    BrindleSDK::GameConfig::Instance()->Gameplay.ShowModifierButtons = true;
    game.Frames(2);
    ASSERT_TRUE(game.Tap("startbutton"));
    PlayerV2& player = *PlayerV2::Instance;
    // Kept from before the contact, to show that touching the board leaves the on-foot top speed
    // alone.
    const float onFootTop = player.Max_Speed;
    // Set so that both halves can be seen: the contact leaves the injury, and the press clears it.
    player.Injured = true;
    std::vector<std::string> triggers;
    // The recorder is shared by all animators and writes into a local vector, so it is reset at
    // the end of the test, before the vector goes away.
    ls::Animator::SetRecorder(
        [&](const ls::Animator&, std::string_view kind, std::string_view name, bool) {
            if (kind == "trigger") triggers.push_back(std::string(name));
        });

    // The board has no collider; the contact is delivered by calling OnContact directly with the
    // player's own.
    auto& board = game.world->CreateGameObject("board").AddComponent<ScateBoardModifier>();
    board.OnContact(*player.GetComponent<ls::Collider>());
    EXPECT_TRUE(player.SkateBoardSkin->ActiveSelf());
    EXPECT_EQ(player.Max_Speed, onFootTop);
    EXPECT_EQ(player.PlayerEquipedModifer, PlayerV2::PlayerModifier::None);
    EXPECT_TRUE(player.Injured);
    EXPECT_TRUE(
        BrindleSDK::GameManager::Instance()->GloabalReferences.WindFieldEffect->IsPlaying());
    // Index 1 is the ride button, index 0 the on-foot one; at() throws if the HUD did not collect
    // both.
    const auto& ride = HUDManager::Instance()->ModifierButtons.at(1).RectTransformComponenet;
    game.Seconds(0.5f);
    EXPECT_TRUE(ride->GetGameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(ScaleOf(ride), 2.0f);

    const auto& gameplay = BrindleSDK::GameConfig::Instance()->Gameplay;
    ASSERT_TRUE(game.Hold("ridebutton"));
    game.Frames(1);
    EXPECT_EQ(player.PlayerEquipedModifer, PlayerV2::PlayerModifier::SkateBoard);
    EXPECT_EQ(player.Max_Speed, gameplay.SkateBoardSpeed.MaxSpeed);
    EXPECT_FALSE(player.Injured);
    EXPECT_TRUE(player.ModifierReferences.Skateboard->ActiveSelf());
    EXPECT_LT(ScaleOf(ride), 3.0f); // popping from nothing
    game.Seconds(0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(ride), 3.0f);
    game.Seconds(1);
    EXPECT_GT(player.CurrentSpeed(), onFootTop * 0.5f);

    game.Release();
    game.Frames(1);
    EXPECT_EQ(triggers.back(), "skateidle");
    EXPECT_TRUE(player.Stopped);
    game.Seconds(0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(ride), 2.0f);

    // A second press finds the board on: setup again, no new speeds.
    player.Max_Speed = 1;
    // Max_Speed was just set to 1 as a marker: applying the board's speeds again would replace it
    // with SkateBoardSpeed.MaxSpeed, and the check after the release would fail.
    ASSERT_TRUE(game.Hold("ridebutton"));
    game.Frames(1);
    game.Release();
    EXPECT_EQ(player.Max_Speed, 1);
    ls::Animator::SetRecorder(nullptr);
}

} // namespace
