// Touch input: the touch field and the modifier buttons drive the runner through the
// InputController, only once the level has started and until all seats are taken.
#include <gtest/gtest.h>

#include "hud/progress_bar.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_input.hpp"
#include "runner/fixed_touch_field.hpp"
#include "runner/modifier_button.hpp"
#include "support/runner_level.hpp"

namespace {

using lstest::RunnerGame;

// By default the level is loaded but not started, so a test can press before the start; passing
// true begins with a running level.
struct InputGame : RunnerGame {
    explicit InputGame(bool start = false) : RunnerGame(100, start) {}
    ls::UiInput& Ui() { return *game.world->GetSystem<ls::UiInput>(); }
    FixedTouchField& Field() {
        return *game.world->FindByPath("RunLevel/Canvas/touchfield")
                    ->GetComponent<FixedTouchField>();
    }
    // A small button at the bottom left of the canvas, over the touch field.
    ModifierButton& AddButton() {
        ls::GameObject* canvas = game.world->FindByPath("RunLevel/Canvas");
        ls::GameObject& go = game.world->CreateGameObject("button", &canvas->GetTransform());
        // With anchors and pivot at zero, the 200 by 200 button sits in the canvas corner. Pointer
        // y grows downward, so PressButton's (100, 1820) lands on it, while PressField's (540,
        // 960) misses it and reaches the field.
        auto& rect = go.AddComponent<ls::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0, 0};
        rect.Size = {200, 200};
        return go.AddComponent<ModifierButton>();
    }
    void PressField() { Ui().Press(0, 540, 960); }
    void PressButton() { Ui().Press(0, 100, 1820); }
    // Reads the speed given to the path follower, which can differ from the runner's own
    // CurrentSpeed.
    float Speed() { return Follower().GetFollowSpeed(); }
};

TEST(TouchInput, OnlyAPressAfterTheStartMovesTheRunner) {
    InputGame in;
    in.PressField();
    in.game.Frames(10);
    // The field notes the touch itself but doesn't pass it on before the start, and the controller
    // doesn't catch up later. Only a new press, after the release below, gets through.
    EXPECT_TRUE(in.Field().Pressed);
    EXPECT_FALSE(in.Input().Pressed);

    // Still held when the level starts: nothing moves.
    in.game.game->StartLevel();
    in.game.Frames(30);
    EXPECT_EQ(in.Speed(), 0.0f);

    in.Ui().Release(0);
    in.game.Frames(1);
    EXPECT_TRUE(in.Field().Pressed); // the field's own flag stays set
    in.PressField();
    in.game.Frames(30);
    EXPECT_TRUE(in.Input().Pressed);
    EXPECT_GT(in.Speed(), 0.0f);
    in.Ui().Release(0);
    in.game.Frames(1);
    EXPECT_FALSE(in.Input().Pressed);
    // Releasing also clears the hold time, so the next hold is timed from zero.
    EXPECT_EQ(in.Input().PressedTime, 0.0);
}

TEST(TouchInput, AModifierButtonHeldBeforeTheStartRunsTheRunnerAtOnce) {
    InputGame in;
    ModifierButton& button = in.AddButton();
    std::vector<std::string> calls;
    // The callbacks record the controller's state when they run, which checks the order: the
    // button tells the controller first and calls its own method second, on press and on release.
    button.ModiferMethodDown = [&] {
        calls.push_back(in.Input().Pressed ? "down after press" : "down");
    };
    button.ModifierMethodUp = [&] {
        calls.push_back(in.Input().Pressed ? "up" : "up after release");
    };
    in.PressButton();
    in.game.Frames(1);
    EXPECT_TRUE(in.Input().Pressed);
    EXPECT_FALSE(in.Field().Pressed); // the button is over the field and took the press
    EXPECT_EQ(in.Speed(), 0.0f);

    in.game.game->StartLevel();
    in.game.Frames(1);
    // Exactly one step of acceleration, 5 per second over 1/60 s, about 0.083. Unlike a touch on
    // the field, the button's early press counts from the first started frame.
    EXPECT_NEAR(in.Speed(), 5.0f / 60.0f, 1e-5f);
    in.Ui().Release(0);
    in.game.Frames(1);
    EXPECT_FALSE(in.Input().Pressed);
    EXPECT_EQ(calls, (std::vector<std::string>{"down after press", "up after release"}));
}

TEST(TouchInput, ABlockSlowsAHeldRunnerAndKeepsTheHoldTime) {
    InputGame in(true);
    in.Input().OnPointerDown();
    in.game.Frames(30);
    const double held = in.Input().PressedTime;
    // Thirty frames at 60 per second make 0.5 s of holding.
    EXPECT_NEAR(held, 0.5, 1e-4);
    const float speed = in.Speed();

    in.Input().CanMove = false; // a car hit
    in.game.Frames(10);
    // The hold time freezes instead of resetting, although the finger is still down. Meanwhile the
    // runner coasts: from about 2.5, losing 20/60 a frame, it is at rest after some eight of the
    // ten frames.
    EXPECT_EQ(in.Input().PressedTime, held);
    EXPECT_LT(in.Speed(), speed);
    const float slowed = in.Speed();

    in.Input().CanMove = true;
    in.game.Frames(1);
    EXPECT_GT(in.Speed(), slowed);
    EXPECT_GT(in.Input().PressedTime, held);
}

TEST(TouchInput, AfterAllSeatsAreTakenInputDrivesNothing) {
    InputGame in(true);
    in.Input().OnPointerDown();
    in.game.Frames(30);
    in.game.game->InvokeAllSeatsOccupied();
    EXPECT_TRUE(in.Input().YouLose);
    // The runner's own speed is left as it was, about 2.5, while the follower is at 0. Neither a
    // release nor a new press may alter either value.
    const float speed = in.Runner().CurrentSpeed();
    in.game.Frames(30);
    in.Input().OnPointerUp();
    in.game.Frames(30);
    in.Input().OnPointerDown();
    in.game.Frames(30);
    EXPECT_EQ(in.Runner().CurrentSpeed(), speed);
    EXPECT_EQ(in.Speed(), 0.0f);
}

TEST(TouchInput, AfterTheFirstPressTheFieldTracksThePointerAndTheProgress) {
    InputGame in(true);
    auto& image = in.game.world->CreateGameObject("fillimg").AddComponent<ls::Image>();
    ProgressBar::Instance()->FillImage = &image;
    in.game.game->StartLevel(); // the progress bar takes the level's follower
    // Emptied by hand, so a fill above zero later must come from progress made in this test.
    image.SetFillAmount(0);

    in.Ui().Move(0, 300, 300);
    in.game.Frames(2);
    // Moves before the first press are ignored.
    EXPECT_EQ(in.Field().TouchDistance, glm::vec2(0.0f));

    in.Ui().Press(0, 500, 900);
    in.game.Frames(20);
    in.Ui().Move(0, 510, 930);
    in.game.Frames(1);
    // The distance is the movement since the last frame, (510, 930) minus (500, 900), not the
    // distance from the press. A frame without movement therefore gives zero.
    EXPECT_EQ(in.Field().TouchDistance, glm::vec2(10, 30));
    in.game.Frames(1);
    EXPECT_EQ(in.Field().TouchDistance, glm::vec2(0.0f));

    // No finger down: the movement and the progress are still followed while it coasts.
    in.Ui().Release(0);
    in.game.Frames(1);
    const float fill = image.GetFillAmount();
    EXPECT_GT(fill, 0.0f);
    // After some 22 held frames the speed is about 1.8, and two coasting frames take off less than
    // 0.7, so the runner is still moving and the fill can grow.
    in.Ui().Move(0, 520, 930);
    in.game.Frames(1);
    EXPECT_EQ(in.Field().TouchDistance, glm::vec2(10, 0));
    EXPECT_GT(image.GetFillAmount(), fill);
}

} // namespace
