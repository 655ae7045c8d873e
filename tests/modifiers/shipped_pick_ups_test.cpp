// The pick-ups placed in the shipped levels (content/levels) stand on the player's path: holding
// the screen through each level takes every one of them.
#include <gtest/gtest.h>

#include "core/level.hpp"
#include "modifiers/bicycle_modifier.hpp"
#include "modifiers/scate_board_modifier.hpp"
#include "modifiers/shoe_modifer.hpp"
#include "runner/input_controller.hpp"
#include "runner/player_runner.hpp"
#include "support/gameplay_fixture.hpp"

namespace {

std::vector<ls::GameObject*> PickUpsIn(ls::Transform& root) {
    std::vector<ls::GameObject*> out;
    for (ls::Transform* child : root.Children()) {
        ls::GameObject& go = child->GetGameObject();
        if (go.GetComponent<ScateBoardModifier>() || go.GetComponent<BicycleModifier>() ||
            go.GetComponent<ShoeModifer>())
            out.push_back(&go);
    }
    return out;
}

TEST(ShippedPickUps, HoldingTheScreenThroughEachLevelTakesEveryPickUp) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        lstest::GameplayFixture game(LASTSEAT_CONTENT_DIR, {"levels/", "templates/pickup"});
        game.Prefs().SetInt("CurrentLevel", level);
        game.Frames(1);
        ASSERT_TRUE(Level::Instance);
        const auto pickUps = PickUpsIn(Level::Instance->GetTransform());
        EXPECT_GE(pickUps.size(), 2u);
        game.game->StartLevel();
        InputController::Instance->OnPointerDown();
        game.RunUntil([] { return PlayerV2::Instance->PathFollower->GetPercent() >= 1.0; }, 60);
        for (ls::GameObject* pickUp : pickUps)
            EXPECT_FALSE(pickUp->ActiveSelf()) << pickUp->GetName() << " was not taken";
    }
}

} // namespace
