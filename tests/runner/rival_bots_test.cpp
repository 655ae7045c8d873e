// IOBots: the rival's speed model on physics steps, coasting while held back, dropping a pick-up
// when hit, healing and taking a seat at the end of its path. Bot: the walking figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runner/bot.hpp"
#include "support/bot_level.hpp"

namespace {

using lstest::BotGame;
using lstest::FakePickUp;
using lstest::Json;
using lstest::kBotRate;
using lstest::kBotTop;
using lstest::kStepDt;
using Modifier = IOBots::Botmodifier;

// Matches whole names only, so counting "run" leaves out "injuredrun". A name that never fired
// gives 0.
int Count(const std::vector<std::string>& seen, const std::string& name) {
    return int(std::count(seen.begin(), seen.end(), name));
}

TEST(RivalBots, StandStillUntilTheStartThenGainTheBotRatePerStepUpToTheBotTop) {
    BotGame run(100, false);
    IOBots& bot = run.Rival();
    EXPECT_EQ(bot.Max_Speed, kBotTop);
    EXPECT_EQ(bot.AccelerationRate, kBotRate);
    run.Steps(30);
    // Thirty steps have already run by now, so an exact 0.0 shows that physics steps alone do not
    // move the bot before StartLevel.
    EXPECT_EQ(bot.PathFollower->GetPercent(), 0.0);
    EXPECT_EQ(Count(run.game.Triggers, "run"), 0);

    run.game.game->StartLevel();
    EXPECT_TRUE(bot.CanMove);
    run.Steps(1);
    // No hold time as for the player: the first step fires "run".
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"run"});
    EXPECT_NEAR(bot.PathFollower->GetFollowSpeed(), kBotRate * kStepDt, 1e-5f);
    // The first step has been taken above, so the count starts at 1. The limit of 500 keeps a bot
    // that stops gaining speed from hanging the test.
    float before = bot.PathFollower->GetFollowSpeed();
    int steps = 1;
    while (before < kBotTop && steps < 500) {
        run.Steps(1);
        ++steps;
        // The full gain is expected even on the step that crosses kBotTop: the speed is not cut
        // back to the top, so it may end up to one step's gain above it.
        EXPECT_NEAR(bot.PathFollower->GetFollowSpeed() - before, kBotRate * kStepDt, 1e-4f);
        before = bot.PathFollower->GetFollowSpeed();
    }
    run.Steps(20);
    // Exact equality works here because a speed that has reached the top is left as it is, with no
    // further arithmetic to round it.
    EXPECT_EQ(bot.PathFollower->GetFollowSpeed(), before) << "no growth past the top speed";
    EXPECT_LT(before, kBotTop + kBotRate * kStepDt);
    // Counted over the whole run: the trigger belongs to the change from standing to running and
    // is not repeated on each step.
    EXPECT_EQ(Count(run.game.Triggers, "run"), 1);
}

TEST(RivalBots, HeldBackItCoastsToRestFiresIdleOnceAndRunsAgainWhenLetGo) {
    BotGame run;
    IOBots& bot = run.Rival();
    run.Steps(100);
    bot.CanMove = false;
    // Drops the "run" from the start, so the exact lists below hold only what the halt and the
    // restart fire.
    run.game.Triggers.clear();
    float before = bot.PathFollower->GetFollowSpeed();
    for (int i = 0; i < 40; ++i) {
        run.Steps(1);
        const float now = bot.PathFollower->GetFollowSpeed();
        // Checked only while the bot was still moving before the step. The step that ends the
        // coast also takes off the full 20 * kStepDt, so the speed can finish slightly below zero,
        // which is why the resting check below is "at most 0" and not "equal to 0".
        if (before > 0) {
            EXPECT_NEAR(before - now, 20.0f * kStepDt, 1e-4f) << "step " << i;
        }
        before = now;
    }
    EXPECT_LE(bot.CurrentSpeed(), 0.0f);
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"idle"});
    const double percent = bot.PathFollower->GetPercent();
    // A leftover speed just under zero must not creep the bot backwards, so its place on the path
    // is compared exactly after ten more steps.
    run.Steps(10);
    EXPECT_EQ(bot.PathFollower->GetPercent(), percent);

    bot.CanMove = true;
    run.Steps(1);
    // The list was not cleared after the halt, so it shows the order too: one "idle", then one
    // "run".
    EXPECT_EQ(run.game.Triggers, (std::vector<std::string>{"idle", "run"}));
    EXPECT_GT(bot.PathFollower->GetFollowSpeed(), 0.0f);
}

TEST(RivalBots, AnInjuredBotStartsAndStopsWithTheInjuredAnimations) {
    BotGame run(100, false);
    IOBots& bot = run.Rival();
    // Set before the start, so that the very first trigger already has to be the injured one.
    bot.Injured = true;
    run.game.game->StartLevel();
    run.Steps(5);
    bot.CanMove = false;
    run.Steps(30);
    // Comparing the whole list also rules out a plain "run" or "idle" fired beside the injured
    // ones.
    EXPECT_EQ(run.game.Triggers, (std::vector<std::string>{"injuredrun", "injuredidle"}));
}

TEST(RivalBots, ACarriedPickUpTakesOverMovingAndResting) {
    BotGame run;
    IOBots& bot = run.Rival();
    auto& pickUp = bot.GetGameObject().AddComponent<FakePickUp>();
    // The kind and the interface are set together by hand, because FakePickUp does nothing on
    // contact and would not attach itself.
    bot.BotEquipedModifer = Modifier::SkateBoard;
    bot.ImodifiersInterface = &pickUp;
    run.Steps(10);
    // One Move for each step. The fake fires no animation of its own, so an empty trigger list
    // means that the bot left the animation to the pick-up.
    EXPECT_EQ(pickUp.Moves, 10);
    EXPECT_TRUE(run.game.Triggers.empty());
    bot.CanMove = false;
    run.Steps(30);
    // Only asks for at least one call, as the number depends on how long the bot coasts before it
    // rests.
    EXPECT_GT(pickUp.Stops, 0);
    EXPECT_TRUE(run.game.Triggers.empty());
}

// One drop to try. The flag moving is written inverted into Stopped, and triggers is the complete
// list expected from the drop, in order.
struct DropCase {
    const char* name;
    Modifier kind;
    bool moving;
    std::vector<std::string> triggers;
};

TEST(RivalBots, DroppingAPickUpHidesItsModelAndSetsTheSpeedsByKind) {
    const DropCase cases[] = {
        {"shoes", Modifier::shoe, true, {"empty"}},
        {"skateboard while standing", Modifier::SkateBoard, false, {"idle"}},
        {"skateboard while moving", Modifier::SkateBoard, true, {"run"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BotGame run(100, false);
        IOBots& bot = run.Rival();
        auto& pickUp = bot.GetGameObject().AddComponent<FakePickUp>();
        // Shows just the model of the carried kind. For that one the checks below prove it gets
        // hidden; for the other they prove it is not switched on.
        bot.ModifierReferences.Skateboard->SetActive(c.kind == Modifier::SkateBoard);
        bot.ModifierReferences.shoe[0]->SetActive(c.kind == Modifier::shoe);
        bot.ModifierReferences.shoe[1]->SetActive(c.kind == Modifier::shoe);
        bot.BotEquipedModifer = c.kind;
        bot.ImodifiersInterface = &pickUp;
        bot.Max_Speed = 17; // the ride's top speed
        bot.AccelerationRate = 11;
        // No physics step runs in this test, so the two skateboard rows differ in nothing but this
        // flag, and their different results must come from it.
        bot.Stopped = !c.moving;
        run.game.Triggers.clear();

        bot.NoModifier();
        EXPECT_EQ(run.game.Triggers, c.triggers);
        EXPECT_EQ(bot.BotEquipedModifer, Modifier::None);
        EXPECT_FALSE(bot.ImodifiersInterface);
        EXPECT_FALSE(bot.ModifierReferences.Skateboard->ActiveSelf());
        EXPECT_FALSE(bot.ModifierReferences.shoe[0]->ActiveSelf());
        EXPECT_FALSE(bot.ModifierReferences.shoe[1]->ActiveSelf());
        if (c.kind == Modifier::SkateBoard) {
            // The top speed spreads by a whole number from -1 to 2.
            const float base = c.moving ? kBotTop : 17.0f;
            // A moving bot goes back to its own top speed before the spread, while a standing one
            // keeps the ride's. From 17 the allowed results are therefore 16, 17, 18 and 19.
            const float spread = bot.Max_Speed - base;
            EXPECT_EQ(spread, std::round(spread));
            EXPECT_GE(spread, -1.0f);
            EXPECT_LE(spread, 2.0f);
            // A moving bot takes on its new top speed at once, without accelerating to it; a
            // standing one stays at zero.
            EXPECT_EQ(bot.PathFollower->GetFollowSpeed(), c.moving ? bot.Max_Speed : 0.0f);
            EXPECT_EQ(bot.AccelerationRate, kBotRate);
        } else {
            EXPECT_EQ(bot.Max_Speed, 17.0f) << "shoes leave the speeds alone";
        }
    }
}

// A car knocks the bot off its bicycle while it rides at bicycle speed: it stands up on foot
// and runs on at its own speeds, instead of gliding on at bicycle speed in the idle pose.
TEST(RivalBots, DroppingTheBicycleAtSpeedLeavesTheBotRunningOnFootAtItsOwnSpeeds) {
    // The path has to be long enough for 300 steps of riding and 201 after the drop, since a bot
    // that reaches the end stops running.
    BotGame run(400);
    IOBots& bot = run.Rival();
    auto& bicycle = run.game.world->CreateGameObject("bicycle", &bot.GetTransform());
    auto& pickUp = bot.GetGameObject().AddComponent<FakePickUp>();
    bot.ModifierReferences.Bicycle = &bicycle;
    bot.BotEquipedModifer = Modifier::Bicycle;
    bot.ImodifiersInterface = &pickUp;
    // Only the top speed is raised. The bot gains speed at its own rate, and the ASSERT below ends
    // the test if 300 steps were too few, as the drop would then not happen at speed.
    bot.Max_Speed = 20;
    run.Steps(300);
    ASSERT_GE(bot.PathFollower->GetFollowSpeed(), 20.0f) << "riding at bicycle speed";
    // FakePickUp::Move only counts, so the flag has to be set here.
    bot.Stopped = false; // the bicycle's own Move shows it riding
    run.game.Triggers.clear();

    bot.NoModifier();
    EXPECT_FALSE(bicycle.ActiveSelf());
    EXPECT_EQ(run.game.Triggers, std::vector<std::string>{"idle"});
    // Unlike the skateboard, the bicycle adds no spread: the top speed is exactly the bot's own.
    EXPECT_EQ(bot.Max_Speed, kBotTop);
    EXPECT_EQ(bot.AccelerationRate, kBotRate);
    EXPECT_EQ(bot.PathFollower->GetFollowSpeed(), 0.0f) << "knocked to a standstill";
    run.Steps(1);
    EXPECT_EQ(Count(run.game.Triggers, "run"), 1) << "the next step starts it running on foot";
    run.Steps(200);
    // After 200 steps the bot must be within 0.5 of its top speed, and at most one step's gain
    // above it.
    EXPECT_GT(bot.PathFollower->GetFollowSpeed(), kBotTop - 0.5f);
    EXPECT_LE(bot.PathFollower->GetFollowSpeed(), kBotTop + kBotRate * kStepDt);
}

TEST(RivalBots, HealingEndsAnInjuryUnlessAPickUpIsCarried) {
    BotGame run;
    IOBots& bot = run.Rival();
    bot.Injured = true;
    bot.Max_Speed = 3;
    bot.Stopped = false;
    bot.Heal();
    EXPECT_FALSE(bot.Injured);
    EXPECT_EQ(bot.Max_Speed, kBotTop);
    EXPECT_TRUE(bot.Stopped) << "inverted, so the next step re-fires the uninjured run";

    // The second half repeats the injury with shoes on. Heal must then change nothing, neither the
    // injury nor the top speed of 15.
    auto& pickUp = bot.GetGameObject().AddComponent<FakePickUp>();
    bot.BotEquipedModifer = Modifier::shoe;
    bot.ImodifiersInterface = &pickUp;
    bot.Injured = true;
    bot.Max_Speed = 15;
    bot.Heal();
    EXPECT_TRUE(bot.Injured);
    EXPECT_EQ(bot.Max_Speed, 15.0f);
    // Still true from the first Heal. Had the second call inverted the flag again, it would be
    // false here.
    EXPECT_TRUE(bot.Stopped);
}

TEST(RivalBots, AtThePathEndItTakesASeatAndBoards) {
    BotGame run(10);
    IOBots& bot = run.Rival();
    // Boarding deactivates the bot's object but does not destroy it, so the reference can still be
    // read afterwards. The condition is asserted again because the wait may also end at its limit.
    run.game.RunUntil([&] { return !bot.GetGameObject().ActiveSelf(); }, 10, kStepDt);
    EXPECT_FALSE(bot.GetGameObject().ActiveSelf());
    EXPECT_EQ(run.Bus().GetEnteredCount(), 1);
    EXPECT_FALSE(bot.CanMove);
    EXPECT_FALSE(run.game.Flags().LevelFailed) << "two of three seats are still free";
}

TEST(RivalBots, TheBotsTakingTheLastSeatLoseTheLevel) {
    Json extra = Json::array(
        {lstest::BotObject("Rival2", "BotPath"), lstest::BotObject("Rival3", "BotPath")});
    // With the two extra bots on the same path there are three, one for each seat of the bus.
    BotGame run(10, true, extra);
    // Added before the first step, so that it hears the events of the whole run. Each is expected
    // once, although three bots board.
    auto& log = run.game.world->CreateGameObject("log").AddComponent<lstest::EventLog>();
    run.Steps(int(10 / kStepDt));
    EXPECT_EQ(run.Bus().GetEnteredCount(), 3);
    EXPECT_TRUE(run.game.Flags().LevelFailed);
    EXPECT_EQ(log.Count("AllSeatsOccupied"), 1);
    EXPECT_EQ(log.Count("OnLevelFailed"), 1);
}

TEST(RivalBots, ABotArrivingAfterThePlayerBoardedStaysVisibleAndIsNotCounted) {
    BotGame run(10);
    IOBots& bot = run.Rival();
    run.game.Flags().LevelCompleted = true; // the player is aboard
    // Waits for CanMove and not for the object to vanish, because this bot stays visible.
    run.game.RunUntil([&] { return !bot.CanMove; }, 10, kStepDt);
    EXPECT_FALSE(bot.CanMove);
    EXPECT_TRUE(bot.GetGameObject().ActiveSelf());
    EXPECT_EQ(run.Bus().GetEnteredCount(), 0);
    run.Steps(60);
    EXPECT_EQ(bot.PathFollower->GetPercent(), 1.0);
    // Counted over the whole run, so the 60 further steps at the end must not fire it again.
    EXPECT_EQ(Count(run.game.Triggers, "idle"), 1) << "it stands at the end of its path";
}

TEST(WalkingFigures, StartWalkingAtTheLevelStartAtAWholeSpeedFromTwoToFiveAndNeverStop) {
    // A template: the loop below changes only the name for each copy. Follow is off, so a figure
    // that moves must have been set going by its Bot.
    Json walker = {{"name", "Walker"},
                   {"components", Json::array({{{"type", "PathFollower"},
                                                {"Path", {{"ref", "BotPath"}, {"type", "Path"}}},
                                                {"Follow", false}},
                                               {{"type", "Animator"}},
                                               {{"type", "Bot"}}})}};
    Json extra = Json::array();
    // Offsets and speeds may differ between figures, so twelve of them give a value outside the
    // range more chance to show.
    for (int i = 0; i < 12; ++i) {
        walker["name"] = "Walker" + std::to_string(i);
        extra.push_back(walker);
    }
    BotGame run(300, false, extra);
    auto follower = [&](int i) {
        // The result of Find is used unchecked, so the names here must match those given in the
        // loop above.
        return ::Level::Instance->GetTransform()
            .Find("Walker" + std::to_string(i))
            ->GetGameObject()
            .GetComponent<ls::PathFollower>();
    };
    for (int i = 0; i < 12; ++i) {
        // The offset is in place before the level starts. Sideways it is one of -2, -1, 0 and 1.
        const glm::vec2 offset = follower(i)->GetOffset();
        EXPECT_EQ(offset.x, std::round(offset.x));
        EXPECT_GE(offset.x, -2.0f);
        EXPECT_LE(offset.x, 1.0f);
        EXPECT_FLOAT_EQ(offset.y, 2.6f);
        EXPECT_FALSE(follower(i)->IsFollowing());
    }
    run.game.game->StartLevel();
    for (int i = 0; i < 12; ++i) {
        // The whole speeds allowed are 2, 3, 4 and 5.
        const float speed = follower(i)->GetFollowSpeed();
        EXPECT_TRUE(follower(i)->IsFollowing());
        EXPECT_EQ(speed, std::round(speed));
        EXPECT_GE(speed, 2.0f);
        EXPECT_LE(speed, 5.0f);
        EXPECT_TRUE(follower(i)->GetGameObject().GetComponent<ls::Animator>()->GetBool("run"));
    }
    const float speed = follower(0)->GetFollowSpeed();
    run.Steps(200);
    EXPECT_EQ(follower(0)->GetFollowSpeed(), speed);
}

} // namespace
