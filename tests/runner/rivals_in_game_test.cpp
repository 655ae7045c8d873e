// The rivals inside the real game: the HUD's on-foot button stays the player's, whichever runner
// hears the level load last, and a rival losing its pick-up leaves that button alone.
#include <gtest/gtest.h>

#include "core/game_config.hpp"
#include "core/level.hpp"
#include "hud/hud_manager.hpp"
#include "support/bot_level.hpp"
#include "support/game_fixture.hpp"

namespace {

// Looks only at the level's direct children and returns the first that has an IOBots. It throws
// when there is none, so a level without rivals fails the test with a clear message.
IOBots& FirstRival() {
    for (ls::Transform* child : ::Level::Instance->GetTransform().Children())
        if (auto* bot = child->GetGameObject().GetComponent<IOBots>()) return *bot;
    throw std::runtime_error("the level has no rival");
}

TEST(RivalsInGame, TheOnFootButtonStaysThePlayersAndARivalsDropLeavesItAlone) {
    for (bool buttonMode : {false, true}) {
        SCOPED_TRACE(buttonMode ? "button mode" : "touch mode");
        lstest::GameFixture game;
        // Set before the first frames, so that none of them runs in the other mode.
        BrindleSDK::GameConfig::Instance()->Gameplay.ShowModifierButtons = buttonMode;
        game.Frames(2);
        ASSERT_TRUE(game.Tap("startbutton"));
        game.Seconds(0.5f);
        PlayerV2& player = *PlayerV2::Instance;
        IOBots& rival = FirstRival();
        // Each runner gets its own pick-up, and both wear shoes, so a drop that reached the wrong
        // runner would show in its kind.
        auto& playerShoes = player.GetGameObject().AddComponent<lstest::FakePickUp>();
        auto& rivalShoes = rival.GetGameObject().AddComponent<lstest::FakePickUp>();
        player.PlayerEquipedModifer = PlayerV2::PlayerModifier::shoe;
        player.ImodifiersInterface = &playerShoes;
        rival.BotEquipedModifer = IOBots::Botmodifier::shoe;
        rival.ImodifiersInterface = &rivalShoes;

        const auto& onFoot = HUDManager::Instance()->ModifierButtons.at(0);
        // The button is compared with its own earlier state, so one check serves both modes.
        const bool shownBefore = onFoot.RectTransformComponenet->GetGameObject().ActiveSelf();
        rival.NoModifier();
        game.Seconds(0.2f);
        EXPECT_EQ(rival.BotEquipedModifer, IOBots::Botmodifier::None);
        EXPECT_EQ(onFoot.RectTransformComponenet->GetGameObject().ActiveSelf(), shownBefore);

        if (buttonMode) {
            // The rival lost its shoes above and gets them back, so that the button has something
            // to take from either runner. Only the player may end up with None.
            rival.BotEquipedModifer = IOBots::Botmodifier::shoe;
            rival.ImodifiersInterface = &rivalShoes;
            ASSERT_TRUE(onFoot.ModifierButtonComponent->ModiferMethodDown);
            onFoot.ModifierButtonComponent->ModiferMethodDown();
            EXPECT_EQ(player.PlayerEquipedModifer, PlayerV2::PlayerModifier::None);
            EXPECT_EQ(rival.BotEquipedModifer, IOBots::Botmodifier::shoe);
        }
    }
}

} // namespace
