// The pick-ups placed in the shipped levels (content/levels) stand on a runner's path, the
// player's or a rival's, so some runner always reaches each one; and they are out of the cars'
// sight, so one lying on a side road never holds the traffic up for good.
#include <gtest/gtest.h>

#include "core/game_config.hpp"
#include "core/level.hpp"
#include "modifiers/bicycle_modifier.hpp"
#include "modifiers/scate_board_modifier.hpp"
#include "modifiers/shoe_modifer.hpp"
#include "platform/path/path.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"
#include "support/gameplay_fixture.hpp"
#include "traffic/cars.hpp"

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

float DistanceToPath(const ls::Path& path, glm::vec3 point) {
    return glm::distance(path.EvaluatePosition(path.Project(point)), point);
}

TEST(ShippedPickUps, EveryPickUpStandsOnARunnersPathOutOfTheCarsSight) {
    const std::vector<std::string> files = {"levels/", "config/", "templates/pickup",
                                            "templates/car", "templates/traffic"};
    lstest::GameplayFixture game(LASTSEAT_CONTENT_DIR, files);
    game.Frames(1);
    const size_t count = BrindleSDK::GameConfig::Instance()->Levels.LevelsPrefabs.size();
    int onPlayerPath = 0, onRivalPath = 0;
    for (int level = 1; level <= int(count); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        game.Prefs().SetInt("CurrentLevel", level);
        game.game->RestartLevel();
        game.Frames(1);
        ASSERT_TRUE(Level::Instance);
        std::vector<const ls::Path*> rivalPaths;
        for (IOBots* bot : game.world->FindAllActive<IOBots>())
            if (bot->PathSpline) rivalPaths.push_back(bot->PathSpline.Get());
        const auto cars = game.world->FindAllActive<Cars>();
        for (ls::GameObject* pickUp : PickUpsIn(Level::Instance->GetTransform())) {
            const glm::vec3 at = pickUp->GetTransform().GetPosition();
            if (DistanceToPath(*PlayerV2::Instance->PathSpline, at) < 0.6f) {
                ++onPlayerPath;
            } else {
                bool onRival = false;
                for (const ls::Path* path : rivalPaths)
                    onRival = onRival || DistanceToPath(*path, at) < 0.6f;
                EXPECT_TRUE(onRival) << pickUp->GetName() << " lies on nobody's path";
                onRivalPath += onRival;
            }
            for (Cars* car : cars)
                EXPECT_EQ(uint32_t(car->layermask) & (1u << pickUp->GetLayer()), 0u)
                    << pickUp->GetName() << " would stop the cars that see it";
        }
    }
    // The levels use both: pick-ups that help the player and pick-ups that arm a rival.
    EXPECT_GT(onPlayerPath, 0);
    EXPECT_GT(onRivalPath, 0);
}

} // namespace
