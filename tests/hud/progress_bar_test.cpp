// The progress bar: distance travelled along the player's path over the path's length.
#include <cmath>

#include <gtest/gtest.h>

#include "hud_fixture.hpp"

namespace {

using hudtest::HudGame;
using hudtest::LevelWithPath;

float Fill(HudGame& game) {
    return game.Bar().FillImage->GetFillAmount();
}
ls::PathFollower& Follower(HudGame& game) {
    return *game.levels->CurrentLevel->Spline;
}

struct Case {
    const char* Name;
    std::vector<std::vector<float>> Points;
    // Where the follower stands: a percent, or (when negative) half the path's length.
    double Percent;
    float Fill;
};

class ProgressFill : public testing::TestWithParam<Case> {};

TEST_P(ProgressFill, ShowsTheShareOfTheDistance) {
    const Case& c = GetParam();
    HudGame game(hudtest::ReadContent("templates/hud.json"), LevelWithPath(c.Points));
    game.Frames(1);
    game.game->StartLevel();
    ls::PathFollower& follower = Follower(game);
    const ls::Path& path = *follower.GetPath();
    double percent = c.Percent >= 0 ? c.Percent : path.PercentAt(path.Length() / 2);
    follower.SetPercent(percent);
    game.Bar().UpdateProgressBar();
    EXPECT_FALSE(std::isnan(Fill(game)));
    EXPECT_NEAR(Fill(game), c.Fill, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressBar, ProgressFill,
    testing::Values(Case{"AtTheStart", {{0, 0, 0}, {0, 0, 40}, {0, 0, 100}}, 0.0, 0.0f},
                    Case{"AtTheEnd", {{0, 0, 0}, {0, 0, 40}, {0, 0, 100}}, 1.0, 1.0f},
                    // One short segment then a long one: halfway by distance lies far past
                    // percent 0.5, and the bar follows the distance.
                    Case{"HalfwayOnUnevenPoints", {{0, 0, 0}, {0, 0, 5}, {0, 0, 100}}, -1.0, 0.5f},
                    Case{"ZeroLengthPath", {{0, 0, 7}, {0, 0, 7}}, 0.5, 0.0f},
                    Case{"SinglePointPath", {{0, 0, 7}}, 1.0, 0.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ProgressBar, KeepsTheOldFillUntilTheNewLevelsFirstRefresh) {
    HudGame game;
    game.Frames(1);
    game.game->StartLevel();
    Follower(game).SetPercent(1.0);
    game.Bar().UpdateProgressBar();
    game.game->LevelComplete();

    game.game->NextLevel();
    game.Frames(1);
    EXPECT_FLOAT_EQ(Fill(game), 1.0f);
    game.game->StartLevel(); // takes the new level's follower, at its start
    EXPECT_EQ(game.Bar().Spline.Get(), &Follower(game));
    game.Bar().UpdateProgressBar();
    EXPECT_FLOAT_EQ(Fill(game), 0.0f);
}

} // namespace
