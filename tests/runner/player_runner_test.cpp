// PlayerV2: the speed model (accelerate while held, coast after release), its animation
// triggers, dropping a pick-up, healing, the scale punch and boarding at the end of the path.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/level.hpp"
#include "hud/hud_manager.hpp"
#include "platform/ui/pointer_event.hpp"
#include "platform/ui/rect_transform.hpp"
#include "runner/modifier_button.hpp"
#include "support/runner_level.hpp"

namespace {

using lstest::FakePickUp;
using lstest::RunnerGame;
using Modifier = PlayerV2::PlayerModifier;

constexpr float kDt = 1.0f / 60.0f;
// About 0.083 a frame when speeding up against 0.333 when coasting: stopping is four times as
// quick as starting.
constexpr float kStep = 5.0f * kDt;       // on-foot acceleration per frame
constexpr float kCoastStep = 20.0f * kDt; // coasting per frame

TEST(PlayerRunner, HeldItGainsRateTimesFrameTimeUntilTopSpeedThenHolds) {
    RunnerGame run;
    run.Input().OnPointerDown();
    std::vector<float> speeds;
    // At 5 per second the top speed of 10 takes about 120 frames, which leaves some 30 to show
    // that the speed then holds.
    for (int i = 0; i < 150; ++i) {
        run.game.Frames(1);
        speeds.push_back(run.Follower().GetFollowSpeed());
    }
    size_t top = 0;
    for (size_t i = 0; i < speeds.size(); ++i) {
        const float before = i ? speeds[i - 1] : 0.0f;
        // The limit is tested against the speed before the step, so a step that begins just under
        // 10 is taken in full. With rounding, the final speed can lie above 10, but by less than
        // one step.
        if (before < 10.0f) {
            EXPECT_NEAR(speeds[i] - before, kStep, 1e-4f) << "frame " << i;
        } else {
            // Zero can stand for "not reached yet", because the first frame starts from speed 0
            // and never takes this branch.
            if (!top) top = i;
            EXPECT_EQ(speeds[i], before) << "frame " << i;
        }
    }
    ASSERT_GT(top, 0u);
    EXPECT_GE(speeds.back(), 10.0f);
    EXPECT_LT(speeds.back(), 10.0f + kStep);
    EXPECT_EQ(run.Runner().CurrentSpeed(), speeds.back());
}

TEST(PlayerRunner, ReleasedItCoastsToRestFiringIdleOnceAndNeverGoesBack) {
    RunnerGame run;
    run.Input().OnPointerDown();
    // One second of holding gives a speed of about 5, which coasting uses up in about 15 frames.
    // The rest of the loop watches the runner at rest.
    run.game.Frames(60);
    run.Input().OnPointerUp();
    run.game.Triggers.clear();
    float speed = run.Follower().GetFollowSpeed();
    double percent = run.Follower().GetPercent();
    for (int i = 0; i < 60; ++i) {
        run.game.Frames(1);
        const float now = run.Follower().GetFollowSpeed();
        if (speed > 0)
            EXPECT_NEAR(speed - now, kCoastStep, 1e-4f) << "frame " << i;
        else
            EXPECT_EQ(now, speed) << "frame " << i; // at rest nothing writes it any more
        // The last coasting step isn't cut off at zero and can leave a slightly negative speed on
        // the follower. The position must not creep backwards because of it.
        EXPECT_GE(run.Follower().GetPercent(), percent);
        speed = now;
        percent = run.Follower().GetPercent();
    }
    EXPECT_LE(run.Runner().CurrentSpeed(), 0.0f);
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"idle"});
    EXPECT_TRUE(run.Runner().Stopped);

    // Injured, the rest pose is the injured one.
    run.Input().OnPointerDown();
    // Half a second, longer than the 0.25 s the run animation waits for, so the runner counts as
    // moving again and its next stop fires a rest pose.
    run.game.Frames(30);
    run.Input().OnPointerUp();
    // Set while coasting, before the runner comes to rest, because the pose is chosen at the
    // moment it stops.
    run.Runner().Injured = true;
    run.game.Triggers.clear();
    run.game.Frames(60);
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"injuredidle"});
}

TEST(PlayerRunner, TheRunAnimationWaitsForAHoldLongerThanPressedTimeToAnimate) {
    RunnerGame run;
    // A tap of 0.1 s moves the runner without touching its animation.
    run.Input().OnPointerDown();
    run.game.Frames(6);
    run.Input().OnPointerUp();
    EXPECT_GT(run.Runner().CurrentSpeed(), 0.0f);
    EXPECT_TRUE(run.game.Triggers.empty());

    // A longer hold fires "run" once, on the first step past 0.25 s.
    run.Input().OnPointerDown();
    // 14 frames are 0.233 s, just under the limit. Had the earlier 0.1 s tap been carried over,
    // the total of 0.333 s would already have fired "run".
    run.game.Frames(14);
    EXPECT_TRUE(run.game.Triggers.empty());
    run.game.Frames(30);
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"run"});
    EXPECT_FALSE(run.Runner().Stopped);

    // From standing while injured the start is the injured run.
    run.Input().OnPointerUp();
    // Long enough to coast to rest from about 4, so the next hold is a start from standing.
    run.game.Frames(60);
    run.Runner().Injured = true;
    run.game.Triggers.clear();
    run.Input().OnPointerDown();
    run.game.Frames(30);
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"injuredrun"});
}

TEST(PlayerRunner, ATopSpeedLoweredBelowTheSpeedStopsGrowthButNotCoasting) {
    RunnerGame run;
    run.Input().OnPointerDown();
    // 90 frames bring the speed to about 7.5. With the top speed lowered to 4 it is neither raised
    // nor pulled down while held, and the release then takes off the usual 0.333.
    run.game.Frames(90);
    const float speed = run.Follower().GetFollowSpeed();
    run.Runner().Max_Speed = 4;
    run.game.Frames(30);
    EXPECT_EQ(run.Follower().GetFollowSpeed(), speed);
    run.Input().OnPointerUp();
    run.game.Frames(1);
    EXPECT_NEAR(run.Follower().GetFollowSpeed(), speed - kCoastStep, 1e-4f);
}

TEST(PlayerRunner, TheOnFootButtonWithoutAPickUpChangesNothingButThePop) {
    RunnerGame run;
    run.Input().OnPointerDown();
    run.game.Frames(30);
    const float speed = run.Follower().GetFollowSpeed();
    run.game.Triggers.clear();
    // With nothing carried, the speeds aren't reset and no animation fires. A real drop would push
    // the follower to 10 at once.
    run.Runner().NoModifier();
    EXPECT_TRUE(run.game.Triggers.empty());
    EXPECT_EQ(run.Follower().GetFollowSpeed(), speed);
    EXPECT_EQ(run.Runner().Max_Speed, 10.0f);
    EXPECT_EQ(run.Runner().PlayerEquipedModifer, Modifier::None);
}

TEST(PlayerRunner, DroppingAPickUpHidesItsModelAndGoesBackOnFoot) {
    struct Case {
        // For the skateboard and the bicycle, Stopped decides between the idle and run animations;
        // shoes fire "empty" instead.
        Modifier kind;
        bool stopped;
        std::vector<std::string> triggers;
        const char* model;
    };
    const Case cases[] = {
        {Modifier::SkateBoard, true, {"idle"}, "skateboard"},
        {Modifier::SkateBoard, false, {"run"}, "skateboard"},
        {Modifier::Bicycle, true, {"idle"}, "bicycle"},
        {Modifier::shoe, false, {"empty"}, "shoe_l"},
    };
    for (const Case& c : cases) {
        RunnerGame run;
        PlayerV2& runner = run.Runner();
        auto& pickUp = runner.GetGameObject().AddComponent<FakePickUp>();
        ls::Transform& player = runner.GetTransform();
        // All the models start visible, so the one checked below must have been hidden by the
        // drop.
        for (const char* name : {"skateboard", "bicycle", "shoe_l", "shoe_r"})
            player.Find(name)->GetGameObject().SetActive(true);
        runner.PlayerEquipedModifer = c.kind;
        runner.ImodifiersInterface = &pickUp;
        // Both numbers differ from the on-foot 10 and 5, so the checks below prove that the drop
        // put them back.
        runner.Max_Speed = 17;
        runner.AccelerationRate = 11;
        runner.Stopped = c.stopped;
        run.game.Triggers.clear();

        runner.NoModifier();
        EXPECT_EQ(run.game.Triggers, c.triggers) << c.model;
        EXPECT_FALSE(player.Find(c.model)->GetGameObject().ActiveSelf()) << c.model;
        EXPECT_EQ(runner.PlayerEquipedModifer, Modifier::None);
        EXPECT_FALSE(runner.ImodifiersInterface);
        EXPECT_EQ(runner.Max_Speed, 10.0f);
        EXPECT_EQ(runner.AccelerationRate, 5.0f);
        // Even a standing runner moves on at the on-foot top speed until the next step.
        EXPECT_EQ(run.Follower().GetFollowSpeed(), 10.0f);
        // The drop writes the top speed to the follower alone. The runner's own speed is still 0,
        // and the next step overwrites the follower with a value based on it.
        EXPECT_EQ(runner.CurrentSpeed(), 0.0f);
    }
}

TEST(PlayerRunner, ACarriedPickUpTakesOverMovingAndResting) {
    RunnerGame run;
    PlayerV2& runner = run.Runner();
    auto& pickUp = runner.GetGameObject().AddComponent<FakePickUp>();
    runner.PlayerEquipedModifer = Modifier::SkateBoard;
    runner.ImodifiersInterface = &pickUp;
    // Starts capturing before the first step, so the log lines can be matched one to one with the
    // pick-up's moves.
    ls::LogCapture log;
    run.Input().OnPointerDown();
    run.game.Frames(30); // 0.5 s: animated steps after the first 0.25 s
    // Of 30 frames about half pass before the hold is long enough, which leaves around 15 moves;
    // more than 10 allows for a frame or so either way.
    EXPECT_GT(pickUp.Moves, 10);
    EXPECT_EQ(log.Count(ls::LogLevel::Debug, "Inside interface !=null case"), pickUp.Moves);
    run.Input().OnPointerUp();
    run.game.Frames(60);
    EXPECT_GT(pickUp.Stops, 0);
    // The runner fires no animation of its own while carrying; both the moving and the resting
    // calls went to the pick-up.
    EXPECT_TRUE(run.game.Triggers.empty());
}

TEST(PlayerRunner, HealingEndsAnInjuryUnlessAPickUpIsCarried) {
    RunnerGame run;
    PlayerV2& runner = run.Runner();
    // Sets up an injured, resting runner by hand with speeds that match no normal state, so it
    // shows whether Heal touched them.
    runner.Injured = true;
    runner.Max_Speed = 3;
    runner.AccelerationRate = 1;
    runner.Stopped = true;

    auto& pickUp = runner.GetGameObject().AddComponent<FakePickUp>();
    runner.PlayerEquipedModifer = Modifier::shoe;
    runner.ImodifiersInterface = &pickUp;
    runner.Heal();
    // While something is carried, Heal returns without changing anything, so the injury outlasts
    // its healing time.
    EXPECT_TRUE(runner.Injured);
    EXPECT_EQ(runner.Max_Speed, 3.0f);
    EXPECT_TRUE(runner.Stopped);

    // The kind and the interface together mean "carrying", so both are cleared before trying
    // again.
    runner.PlayerEquipedModifer = Modifier::None;
    runner.ImodifiersInterface.Reset();
    runner.Heal();
    EXPECT_FALSE(runner.Injured);
    EXPECT_EQ(runner.Max_Speed, 10.0f);
    EXPECT_EQ(runner.AccelerationRate, 5.0f);
    EXPECT_FALSE(runner.Stopped); // inverted, so the next stop re-fires the uninjured rest pose
    run.game.Frames(1);
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"idle"});
}

TEST(PlayerRunner, QuickPunchesInARowEndAtTheScaleBeforeTheFirst) {
    RunnerGame run;
    ls::Transform& t = run.Runner().GetTransform();
    t.SetLocalScale(glm::vec3(2.0f));
    for (int i = 0; i < 4; ++i) {
        run.Runner().PunchIn();
        // A 0.2 s punch lasts 12 frames, so after 4 the next one begins while the scale is still
        // raised. If it took that raised scale as the one to return to, the runner would grow a
        // little with every punch.
        run.game.Frames(4); // well inside the 0.2 s punch
        EXPECT_GT(t.GetLocalScale().x, 2.0f);
    }
    run.game.Frames(30);
    // Compared exactly: the end scale must be the stored original, not a value that merely comes
    // close.
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(2.0f));
}

TEST(PlayerRunner, AtThePathEndItBoardsTheBusAndInputStops) {
    RunnerGame run(3.0f);
    run.Input().OnPointerDown();
    // Boarding shows as the runner's object being switched off, so that is what the wait looks
    // for.
    run.game.RunUntil([&] { return !run.Runner().GetGameObject().ActiveSelf(); }, 5.0f);
    EXPECT_FALSE(run.Runner().GetGameObject().ActiveSelf());
    EXPECT_FALSE(run.Input().CanMove);
    EXPECT_TRUE(run.Bus().CanMove); // the bus leaves at once
    EXPECT_TRUE(run.Bus().IsDecided());
}

TEST(PlayerRunner, WhenAllSeatsGoFirstItStopsWhereItIsAndStaysVisible) {
    RunnerGame run(6.0f);
    run.Input().OnPointerDown();
    run.game.Frames(60);
    // In one second of speeding up at 5 the runner covers about 2.5 units. The check below makes
    // sure it is still under way, or the "stops where it is" part would prove nothing.
    const double percent = run.Follower().GetPercent();
    ASSERT_LT(percent, 1.0);
    run.game.Triggers.clear();
    // Raised before the event, so whatever the event calls already sees a lost level.
    run.game.Flags().LevelFailed = true;
    run.game.game->InvokeAllSeatsOccupied();
    EXPECT_EQ(run.game.Triggers, (std::vector<std::string>{"defeat", "empty"}));
    EXPECT_EQ(run.Follower().GetFollowSpeed(), 0.0f);
    // The press was never released. Two more seconds of holding must not move the runner at all.
    run.game.Frames(120);
    EXPECT_EQ(run.Follower().GetPercent(), percent);

    // Reaching the end of the path once the level is lost: it stays where its path ends.
    run.Follower().SetFollowSpeed(10);
    run.game.Frames(120);
    EXPECT_EQ(run.Follower().GetPercent(), 1.0);
    EXPECT_TRUE(run.Runner().GetGameObject().ActiveSelf());
    EXPECT_FALSE(run.Bus().CanMove); // the player's arrival is ignored by a full bus
}

TEST(PlayerRunner, TurningOffTheModifiersHidesModelsAndSkinsButTheShoeSkin) {
    for (Modifier kind : {Modifier::None, Modifier::shoe}) {
        RunnerGame run;
        PlayerV2& runner = run.Runner();
        ls::Transform& player = runner.GetTransform();
        // Switched on first, so that being off afterwards is the work of the call and staying on
        // is a real result too.
        for (const char* name :
             {"skateboard", "bicycle", "shoe_l", "shoe_r", "skateskin", "bikeskin", "shoeskin"})
            player.Find(name)->GetGameObject().SetActive(true);
        // Sets the kind without an interface: the kind alone decides what happens to the shoe
        // models.
        runner.PlayerEquipedModifer = kind;
        runner.TurnOffAllModifiers();
        auto on = [&](const char* name) { return player.Find(name)->GetGameObject().ActiveSelf(); };
        for (const char* name : {"skateboard", "bicycle", "normal", "skateskin", "bikeskin"})
            EXPECT_FALSE(on(name)) << name;
        EXPECT_TRUE(on("shoeskin"));
        // The shoe models go only when shoes are what the runner carries.
        EXPECT_EQ(on("shoe_l"), kind != Modifier::shoe);
        EXPECT_EQ(on("shoe_r"), kind != Modifier::shoe);
        // This hides objects but drops nothing; the carried kind is still the same afterwards.
        EXPECT_EQ(runner.PlayerEquipedModifer, kind);
    }
}

TEST(PlayerRunner, SetSplineWithoutAPathGoesBackToItsOwn) {
    RunnerGame run;
    PlayerV2& runner = run.Runner();
    auto& detour = run.game.world->CreateGameObject("Detour").AddComponent<ls::Path>();
    detour.SetPoints({{5, 0, 0}, {5, 0, 10}});
    // Puts the runner on a foreign path first, so the return to its own is visible.
    runner.SetSpline(&detour);
    EXPECT_EQ(run.Follower().GetPath(), &detour);
    // Every press once the level runs puts the runner back on its own path.
    run.Input().OnPointerDown();
    EXPECT_EQ(run.Follower().GetPath(), runner.PathSpline.Get());
}

TEST(PlayerRunner, AuthoringLookUpsFindTheSkateboardAnimatorAndFollower) {
    RunnerGame run;
    PlayerV2& runner = run.Runner();
    // Emptied so that GetReferences has to find them again in the runner's own hierarchy.
    runner.ModifierReferences.Skateboard.Reset();
    runner.Animator.Reset();
    runner.GetReferences();
    EXPECT_EQ(runner.ModifierReferences.Skateboard.Get(),
              &runner.GetTransform().Find("skateboard")->GetGameObject());
    EXPECT_EQ(runner.Animator.Get(), runner.GetComponent<ls::Animator>());

    Level& level = *Level::Instance;
    // The level's look-up is tested the same way and must arrive at the follower the runner itself
    // uses.
    level.Spline.Reset();
    level.GetSpline();
    EXPECT_EQ(level.Spline.Get(), runner.PathFollower.Get());
}

TEST(PlayerRunner, InButtonModeTheOnFootButtonDropsThePickUpAndPops) {
    lstest::Json config = lstest::GameplayFixture::Config({"run"});
    config["fields"]["Gameplay"]["ShowModifierButtons"] = true;
    lstest::GameplayFixture game({{"run", lstest::RunnerLevel(100)}}, config);
    // The HUD and its button list must exist before the first frame, because the runner binds its
    // methods to the button when the level loads.
    HUDManager& hud = game.world->CreateGameObject("HUD").AddComponent<HUDManager>();
    ls::GameObject& buttonObject = game.world->CreateGameObject("humanbutton");
    auto& rect = buttonObject.AddComponent<ls::RectTransform>();
    auto& button = buttonObject.AddComponent<ModifierButton>();
    hud.ModifierButtons = {{&rect, &button}};
    game.Frames(1); // the level loads and its runner binds button 0
    game.game->StartLevel();
    PlayerV2& runner = *PlayerV2::Instance;
    // Asserted, since a press on an unbound button would make the rest of the test meaningless.
    ASSERT_TRUE(button.ModiferMethodDown);
    ASSERT_TRUE(button.ModifierMethodUp);

    auto& pickUp = runner.GetGameObject().AddComponent<FakePickUp>();
    runner.PlayerEquipedModifer = Modifier::Bicycle;
    runner.ImodifiersInterface = &pickUp;
    ls::PointerEvent press;
    button.OnPointerDown(press);
    EXPECT_EQ(runner.PlayerEquipedModifer, Modifier::None);
    EXPECT_TRUE(InputController::Instance->Pressed); // the button also holds to run
    // Time for the button's scale animation to finish: 3 while held, 2 once released.
    game.Seconds(0.2f);
    EXPECT_EQ(rect.GetTransform().GetLocalScale(), glm::vec3(3.0f));

    game.Triggers.clear();
    button.OnPointerUp(press);
    EXPECT_FALSE(InputController::Instance->Pressed);
    // No frame runs between the release and these checks, so the stop and its idle trigger come
    // straight from the release call.
    EXPECT_TRUE(runner.Stopped);
    EXPECT_EQ(game.Triggers, std::vector<std::string>{"idle"});
    game.Seconds(0.2f);
    EXPECT_EQ(rect.GetTransform().GetLocalScale(), glm::vec3(2.0f));
}

// In touch mode nothing is bound to the on-foot button, so losing a pick-up (to a car) must not
// put it on screen.
TEST(PlayerRunner, InTouchModeDroppingAPickUpLeavesTheOnFootButtonHidden) {
    lstest::GameplayFixture game({{"run", lstest::RunnerLevel(100)}},
                                 lstest::GameplayFixture::Config({"run"}));
    HUDManager& hud = game.world->CreateGameObject("HUD").AddComponent<HUDManager>();
    ls::GameObject& buttonObject = game.world->CreateGameObject("humanbutton");
    auto& rect = buttonObject.AddComponent<ls::RectTransform>();
    auto& button = buttonObject.AddComponent<ModifierButton>();
    // Hidden from the start, so a drop that showed the button would be noticed.
    buttonObject.SetActive(false);
    hud.ModifierButtons = {{&rect, &button}};
    game.Frames(1);
    game.game->StartLevel();
    PlayerV2& runner = *PlayerV2::Instance;
    auto& pickUp = runner.GetGameObject().AddComponent<FakePickUp>();
    runner.PlayerEquipedModifer = Modifier::Bicycle;
    runner.ImodifiersInterface = &pickUp;
    runner.NoModifier();
    game.Seconds(0.2f);
    EXPECT_EQ(runner.PlayerEquipedModifer, Modifier::None);
    EXPECT_FALSE(buttonObject.ActiveSelf());
    // The button must also be missing from the HUD's list of active screens, not just be inactive
    // itself.
    for (const auto& screen : hud.ActiveScreens)
        EXPECT_NE(screen.Get(), &buttonObject);
}

} // namespace
