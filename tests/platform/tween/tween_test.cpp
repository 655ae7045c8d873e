// Tweens and delayed calls through the World's frame: values over time, loops, rotation along the
// shortest way, killing, dead targets, time scale, and callbacks that change the tween set.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/scene.hpp"
#include "platform/scene/time.hpp"
#include "platform/tween/tween.hpp"

namespace {

using ls::Ease;
using ls::LoopType;
using ls::Tweens::DelayedCall;

// Owns the floats the tests tween, so a float tween's owner really holds its value.
class Holder : public ls::Component {
    LS_OBJECT_INLINE(Holder, ls::Component, "TweenTestHolder")
public:
    float Value = 0;
    float Other = 0;
    std::function<void()> OnUpdate;
    void Update() override {
        // The callback is moved out of the member before it runs, so it fires in one Update only.
        // It may also set a new OnUpdate for the next frame without that being cleared afterwards.
        if (OnUpdate) std::exchange(OnUpdate, nullptr)();
    }
};

// Members are built in the order they are declared, so the world has to stay first: the system,
// the object and the component below it are references into it. Tests drive everything through
// Run, which steps the whole world, so components update and tweens move just as in a frame.
class TweenTest : public ::testing::Test {
protected:
    // Quarter seconds add up exactly in floats.
    void Run(float seconds, float dt = 0.25f) {
        // The step count is rounded to a whole number, so durations should be multiples of dt.
        // Run(0.75f) makes 3 steps, but Run(0.3f) would make 1 and cover only 0.25 s.
        for (int n = int(std::lround(seconds / dt)); n > 0; --n)
            world.Step(dt);
    }
    // The holder is the owner even when the float lies elsewhere, so killing the holder's tweens
    // ends these too. Linear easing keeps expected values to plain fractions of the way.
    ls::TweenHandle Linear(float* value, float end, float duration) {
        return ls::Tweens::Float(holder, value, end, duration).SetEase(Ease::Linear);
    }

    ls::World world;
    ls::TweenSystem& tweens = world.AddSystem<ls::TweenSystem>();
    ls::GameObject& box = world.CreateGameObject("box");
    ls::Transform& transform = box.GetTransform();
    Holder& holder = box.AddComponent<Holder>();
    int completed = 0;
    std::function<void()> countCompletion = [this] { ++completed; };
};

// Compares angles on the circle, because a rotation may read back as -90 or as 270. For 359 and 1
// the difference is 358, and the smaller of 358 and 2 gives a gap of 2.
float AngleGap(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST_F(TweenTest, EasesOutQuadByDefaultLandsExactlyAndCompletesOnce) {
    transform.SetLocalScale(glm::vec3(1.0f));
    ls::TweenHandle tween =
        ls::Tweens::LocalScale(transform, glm::vec3(1.3f), 1.0f).OnComplete(countCompletion);
    // OutQuad is 1 - (1 - t)^2, so a quarter of the way in time gives 1 - 0.5625 = 0.4375 of the
    // change.
    Run(0.25f);
    EXPECT_FLOAT_EQ(transform.GetLocalScale().x, 1.0f + 0.3f * 0.4375f);
    EXPECT_TRUE(tween.IsActive());
    Run(0.75f);
    // Compared without tolerance: the last step has to leave the end value itself, not a sum that
    // is off by a rounding error.
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(1.3f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Steps past the end, so that a second completion would show in the count.
    Run(1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TweenMadeInUpdateMovesInThatFramesTweenPhase) {
    // The tween is born while components update and must still get this frame's quarter second,
    // reaching 1.75. If it waited for the next frame, x would be 0 here.
    holder.OnUpdate = [this] { ls::Tweens::LocalMoveX(transform, 4.0f, 1.0f); };
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(transform.GetLocalPosition().x, 4.0f * 0.4375f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    ls::Tweens::LocalMove(transform, glm::vec3(8, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_EQ(transform.GetLocalPosition().x, 0.0f);
    transform.SetLocalPosition(glm::vec3(4, 1, 0)); // moved during the delay
    // One second has now passed, 0.5 s of it delay, so the tween is halfway from (4, 1, 0) to (8,
    // 0, 0). A start read at creation would give x = 4 and y = 0 instead.
    Run(0.75f);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(6, 0.5f, 0));
    Run(0.5f);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(8, 0, 0));
}

// One loop is one leg; the delay comes once; completion only after the last leg.
struct LoopCase {
    LoopType Type;
    int Loops;
    float Delay;
    // The first entry is the value after 0.5 s. Entries past the end check that the value then
    // stays put.
    std::vector<float> EveryHalfSecond; // 0 -> 4 over 1 s, linear
    // Counted from 1 in half seconds, so 2 means completed after one second.
    int CompletedAtStep;                // -1: never
};

TEST_F(TweenTest, LoopsRestartYoyoAndAddUp) {
    // At the end of an inner Restart leg the value already reads as the start of the next one,
    // hence the 0 after 1 s in {2, 0, 2, 4, 4}; only the last leg rests on 4. A delay of 0.5 s
    // shifts the same list by one entry and completion from step 4 to 5. Yoyo ends at 0 after an
    // even number of legs and at 4 after an odd one.
    const LoopCase cases[] = {
        {LoopType::Restart, 1, 0.0f, {2, 4, 4}, 2},
        {LoopType::Restart, 2, 0.0f, {2, 0, 2, 4, 4}, 4},
        {LoopType::Restart, 2, 0.5f, {0, 2, 0, 2, 4, 4}, 5},
        {LoopType::Yoyo, 2, 0.0f, {2, 4, 2, 0, 0}, 4},
        {LoopType::Yoyo, 3, 0.0f, {2, 4, 2, 0, 2, 4, 4}, 6},
        {LoopType::Incremental, 3, 0.0f, {2, 4, 6, 8, 10, 12, 12}, 6},
        {LoopType::Yoyo, -1, 0.0f, {2, 4, 2, 0, 2, 4, 2, 0, 2}, -1},
        {LoopType::Incremental, -1, 0.0f, {2, 4, 6, 8, 10, 12, 14}, -1},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Type) << " x" << c.Loops << " delay " << c.Delay);
        holder.Value = 0;
        completed = 0;
        Linear(&holder.Value, 4, 1)
            .SetLoops(c.Loops, c.Type)
            .SetDelay(c.Delay)
            .OnComplete(countCompletion);
        int completedAt = -1;
        for (size_t step = 0; step < c.EveryHalfSecond.size(); ++step) {
            Run(0.5f);
            EXPECT_FLOAT_EQ(holder.Value, c.EveryHalfSecond[step]) << "after step " << step + 1;
            // Keeps the first step at which completion was seen; later steps must not overwrite
            // it.
            if (completed && completedAt < 0) completedAt = int(step) + 1;
        }
        EXPECT_EQ(completedAt, c.CompletedAtStep);
        // A repeated completion would not change completedAt, so it is caught here.
        EXPECT_LE(completed, 1);
        // The endless cases are still running and would go on writing the same float during the
        // next case.
        tweens.KillAll();
    }
}

TEST_F(TweenTest, YoyoBackLegPlaysTheCurveInReverse) {
    ls::Tweens::Float(holder, &holder.Value, 4, 1).SetLoops(2, LoopType::Yoyo); // OutQuad
    // A quarter second into the back leg, the curve is read at 0.75, which gives 3.75. Easing
    // afresh from 4 down to 0 would already be at 2.25.
    Run(1.25f);
    EXPECT_FLOAT_EQ(holder.Value, 4.0f * 0.9375f); // OutQuad(0.75): quick at first on the way back
}

// Per axis, target reduced modulo 360, a turn above 180 taken the other way; Incremental loops
// repeat the turn. 0 -> 360 does not turn; from 30 it turns -30 a loop; from 270, +90.
struct TurnCase {
    // Angles around y in degrees. The two leg values are read at 1 s and 2 s.
    float StartY, TargetY;
    float HalfwayY, AfterLeg1, AfterLeg2;
};

TEST_F(TweenTest, RotationTakesTheShortestWayEachIncrementalLoop) {
    // From 10 to 200 is 190, more than 180, so the turn is -170: halfway is -75, read as 285, then
    // -160 is 200, and the second leg ends at -330, which is 30. Exactly 180 is not above the
    // limit and keeps its positive direction, so 0 to 180 passes through 90.
    const TurnCase cases[] = {
        {0, 360, 0, 0, 0},     {30, 360, 15, 0, 330},   {270, 360, 315, 0, 90},
        {30, 400, 35, 40, 50}, {10, 200, 285, 200, 30}, {0, 180, 90, 180, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.StartY << " to " << c.TargetY);
        transform.SetLocalEulerAngles(glm::vec3(0, c.StartY, 0));
        ls::Tweens::LocalRotate(transform, glm::vec3(0, c.TargetY, 0), 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
        // Indexed by step. The 0 at index 2, the middle of the second leg, only fills the place,
        // as that step is skipped below.
        const float expected[] = {c.HalfwayY, c.AfterLeg1, 0, c.AfterLeg2};
        for (int step = 0; step < 4; ++step) {
            Run(0.5f);
            if (step == 2) continue;
            glm::vec3 e = transform.GetLocalEulerAngles();
            EXPECT_LT(AngleGap(e.y, expected[step]), 1e-2f) << "step " << step << " reads " << e.y;
            // The same rotation can also be written with x and z flipped by 180 and a different y,
            // so the y check means something only while these two stay near 0.
            EXPECT_LT(AngleGap(e.x, 0) + AngleGap(e.z, 0), 1e-2f);
        }
        tweens.KillAll();
    }
}

TEST_F(TweenTest, WorldTargetsAreInWorldSpace) {
    ls::GameObject& child = world.CreateGameObject("child", &transform);
    transform.SetPosition(glm::vec3(10, 0, 0));
    transform.SetEulerAngles(glm::vec3(0, 90, 0));
    ls::Transform& c = child.GetTransform();
    // The parent is both moved and turned, so local and world values differ. Writing 180 as a
    // local angle would leave the child at 270 in the world; the right local angle is 180 - 90 =
    // 90, checked last.
    ls::Tweens::Move(c, glm::vec3(0, 0, 5), 0.5f);
    ls::Tweens::Rotate(c, glm::vec3(0, 180, 0), 0.5f);
    Run(0.5f);
    glm::vec3 p = c.GetPosition();
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 0, 5)), 0.0f, 1e-4f);
    EXPECT_LT(AngleGap(c.GetEulerAngles().y, 180), 1e-2f);
    EXPECT_LT(AngleGap(c.GetLocalEulerAngles().y, 90), 1e-2f);
}

TEST_F(TweenTest, LocalMoveXLeavesYAndZToOthers) {
    transform.SetLocalPosition(glm::vec3(0, 2, 3));
    ls::Tweens::LocalMoveX(transform, 5, 1.0f);
    Run(0.5f);
    glm::vec3 p = transform.GetLocalPosition();
    // Another writer changes y in the middle of the tween. The tween has to take y and z from the
    // transform at each write; one that kept the whole starting vector would put y back to 2.
    transform.SetLocalPosition(glm::vec3(p.x, 7, p.z));
    Run(0.5f);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(5, 7, 3));
}

// A footprint's fade: at once opaque, then clear. The second tween reads its start after the
// first has written, because tweens on one property write in creation order.
TEST_F(TweenTest, TweensOnOnePropertyWriteInCreationOrder) {
    holder.Value = 0;
    // With no duration, this tween lands and completes in its first step.
    ls::Tweens::Float(holder, &holder.Value, 1, 0).OnComplete(countCompletion);
    Linear(&holder.Value, 0, 0.5f);
    Run(0.25f);
    EXPECT_EQ(completed, 1);
    // The second tween started from the 1 just written and has gone half its 0.5 s in the same
    // step. Run in the other order, the first tween would write last and leave 1.
    EXPECT_FLOAT_EQ(holder.Value, 0.5f);
    Run(0.25f);
    EXPECT_EQ(holder.Value, 0.0f);
}

struct KillCase {
    LoopType Type;
    int Loops;
    bool Complete;
    float Value; // after 0.25 s of 0 -> 4 over 1 s, then Kill
    int Completions;
};

TEST_F(TweenTest, KillEndsEveryTweenOnTheTargetOptionallyCompleting) {
    // Completing jumps to where the last leg would end: 0 for two Yoyo legs, 4 for three, 12 for
    // three Incremental ones. An endless tween has no last leg, so it goes to the end of its
    // current one, 4, and does not call OnComplete.
    const KillCase cases[] = {
        {LoopType::Restart, 1, false, 1, 0},     {LoopType::Restart, 1, true, 4, 1},
        {LoopType::Yoyo, 2, true, 0, 1},         {LoopType::Yoyo, 3, true, 4, 1},
        {LoopType::Incremental, 3, true, 12, 1}, {LoopType::Restart, -1, true, 4, 0},
    };
    ls::GameObject& bystander = world.CreateGameObject("bystander");
    for (const KillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Type) << " x" << c.Loops << " " << c.Complete);
        holder.Value = 0;
        completed = 0;
        Linear(&holder.Value, 4, 1).SetLoops(c.Loops, c.Type).OnComplete(countCompletion);
        // Belongs to another object and lasts longer than the case runs, so it can only become
        // inactive if Kill reaches too far.
        ls::TweenHandle other = ls::Tweens::LocalScale(bystander.GetTransform(), glm::vec3(2), 9);
        bool called = false;
        DelayedCall(holder, 0.5f, [&] { called = true; });
        Run(0.25f);
        // Kill returns how many it ended: the float tween and the delayed call, both owned by the
        // holder. The call was due at 0.5 s, so at 0.25 s only completing can have made it.
        EXPECT_EQ(ls::Tweens::Kill(holder, c.Complete), 2);
        EXPECT_FLOAT_EQ(holder.Value, c.Value);
        EXPECT_EQ(completed, c.Completions);
        EXPECT_EQ(called, c.Complete); // a delayed call completes by being called
        Run(1.0f);
        EXPECT_FLOAT_EQ(holder.Value, c.Value);
        EXPECT_TRUE(other.IsActive());
        tweens.KillAll();
    }
    // Given the object, the tweens of its transform end as well as those on the object itself.
    ls::TweenHandle scale = ls::Tweens::LocalScale(bystander.GetTransform(), glm::vec3(2), 9);
    ls::TweenHandle call = DelayedCall(bystander, 5, [] {});
    EXPECT_EQ(ls::Tweens::Kill(bystander), 2);
    EXPECT_FALSE(scale.IsActive() || call.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    ls::GameObject& doomed = world.CreateGameObject("doomed");
    Holder& doomedHolder = doomed.AddComponent<Holder>();
    // The tweened float lives inside the component, so a write after the component is gone would
    // touch freed memory.
    ls::Tweens::Float(doomedHolder, &doomedHolder.Value, 10, 1).OnComplete(countCompletion);
    ls::Tweens::LocalScale(doomed.GetTransform(), glm::vec3(2), 1).OnComplete(countCompletion);
    // Due at 0.75 s, while the object goes at the end of the frame that reaches 0.5 s, so nothing
    // on it gets to complete.
    DelayedCall(doomedHolder, 0.75f, countCompletion);
    ls::TweenHandle onBox = ls::Tweens::LocalScale(transform, glm::vec3(2), 1);
    Run(0.25f);
    world.Destroy(doomed); // gone at the end of this frame
    Run(2.0f);
    EXPECT_EQ(completed, 0);
    // This one ran out normally and has no callback, so it does not disturb the count of 0.
    EXPECT_FALSE(onBox.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensWhileUnscaledOnesRun) {
    std::vector<std::string> calls;
    world.Time().TimeScale = 0;
    Linear(&holder.Value, 4, 1);
    ls::Tweens::LocalScale(transform, glm::vec3(2), 1).SetUnscaled();
    DelayedCall(0.5f, [&] { calls.push_back("scaled"); });
    DelayedCall(
        0.5f, [&] { calls.push_back("unscaled"); }, true);
    Run(1.0f);
    // Four steps passed with no scaled time, so the value has not moved, and the scaled tween
    // still needs its full second once the scale is back at 1.
    EXPECT_EQ(holder.Value, 0.0f);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(2));
    EXPECT_EQ(calls, std::vector<std::string>{"unscaled"});
    world.Time().TimeScale = 1;
    Run(1.0f);
    EXPECT_EQ(holder.Value, 4.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TweenTest, SnappingWritesWholeNumbers) {
    Linear(&holder.Value, 9, 1).SetSnapping();
    ls::Tweens::LocalMove(transform, glm::vec3(9, -9, 1), 1).SetEase(Ease::Linear).SetSnapping();
    // A quarter of the way the exact values are 2.25 and (2.25, -2.25, 0.25). The expected -2
    // rules out rounding down, which would give -3.
    Run(0.25f);
    EXPECT_EQ(holder.Value, 2.0f);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(2, -2, 0));
}

TEST_F(TweenTest, DelayedCallsFireOnceAndCallsTheyMakeWaitForTheNextStep) {
    std::vector<std::string> calls;
    DelayedCall(0.5f, [&] {
        calls.push_back("first");
        // Made with no delay inside a running step, yet it must wait for the next. Otherwise a
        // call that keeps making itself again could hold one step forever.
        DelayedCall(0, [&] { calls.push_back("second"); });
    });
    Run(0.25f);
    EXPECT_TRUE(calls.empty());
    Run(0.25f);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    Run(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheStep) {
    // Sized once and never resized, so the pointers handed to the tweens stay valid.
    std::vector<float> extra(2000, 0.0f);
    // Declared ahead of the callback that captures it by reference; the handle is filled in below,
    // before the first step runs the callback.
    ls::TweenHandle later;
    Linear(&holder.Value, 4, 0.25f).OnComplete([&] {
        Linear(&holder.Value, 0, 0.5f); // from where the first one ended
        for (float& e : extra)
            Linear(&e, 1, 1); // grows the storage under the running step
        later.Kill();
    });
    later = Linear(&holder.Other, 4, 1);
    Run(0.25f);
    EXPECT_EQ(holder.Value, 4.0f); // the follow-up has not moved yet
    EXPECT_EQ(holder.Other, 0.0f); // killed before its turn
    EXPECT_EQ(extra.front(), 0.0f);
    // The 2000 extra tweens and the follow-up; the first tween has finished and the later one was
    // killed.
    EXPECT_EQ(tweens.ActiveCount(), 2001);
    Run(0.25f);
    EXPECT_EQ(holder.Value, 2.0f);
    EXPECT_EQ(extra.front(), 0.25f);
    EXPECT_EQ(extra.back(), 0.25f);
}

TEST_F(TweenTest, FailingCallbacksAreLoggedWithTheTargetAndTheFrameGoesOn) {
    ls::LogCapture log;
    // Left empty, so using it in OnComplete fails there.
    ls::Ref<Holder> missing;
    float alpha = 1;
    Linear(&holder.Value, 1, 0.25f).OnComplete([&] { missing->Value = 1; });
    ls::Tweens::Opacity(
        holder, [&] { return alpha; },
        [&](float a) {
            // Alpha goes 0.75, 0.5, then throws on 0.25, so 0.5 is the last value stored. Were the
            // tween not ended, the step at 1 s would throw again and log a second error.
            if (a < 0.5f) throw std::runtime_error("sprite lost its material");
            alpha = a;
        },
        0, 1)
        .SetEase(Ease::Linear);
    DelayedCall(0.25f, countCompletion);
    Run(1.0f);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "OnComplete"), 1);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "tween setter"), 1); // once, then the tween ends
    EXPECT_TRUE(log.Contains("'box'"));
    // The delayed call fell due in the same step as the failing OnComplete and still ran.
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, AlphaTweenLeavesTheColourToOthers) {
    ls::Color tint(0.2f, 0.4f, 0.6f, 1.0f);
    ls::Tweens::Alpha(
        holder, [&] { return tint; }, [&](ls::Color c) { tint = c; }, 0, 1)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    // The setter takes a whole colour, so the tween must fetch the current one for each write and
    // change only its alpha, or this red would be lost.
    tint.r = 0.9f;
    Run(0.5f);
    EXPECT_EQ(tint, ls::Color(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTest, StaleHandlesDoNotReachATweenThatReusedTheirSlot) {
    ls::TweenHandle old = Linear(&holder.Value, 1, 0.25f);
    Run(0.25f);
    ls::TweenHandle fresh = Linear(&holder.Other, 1, 1);
    // Either call would show if it reached the new tween: Kill would stop it at once, and endless
    // loops would keep it active past its end.
    old.SetLoops(-1).Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Run(1.0f);
    EXPECT_EQ(holder.Other, 1.0f);
    EXPECT_FALSE(fresh.IsActive());
}

TEST(Tweens, WorldWithoutTweenSystemLogsAndHandsBackAnInactiveHandle) {
    ls::World world;
    ls::LogCapture log;
    ls::GameObject& box = world.CreateGameObject("box");
    ls::TweenHandle tween = ls::Tweens::LocalScale(box.GetTransform(), glm::vec3(2), 1);
    tween.SetEase(Ease::OutBack).Kill(true);
    EXPECT_FALSE(tween.IsActive());
    // One error, from making the tween. The chained calls on the inactive handle add none.
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "no TweenSystem"), 1);
}

} // namespace
