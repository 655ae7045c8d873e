// Repeating timed calls on game time, and the seeded Random.
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "scene_fixture.hpp"

namespace {

using namespace scene_test;
using Timers = SceneTest;

class Blinker : public ls::Component {
    LS_OBJECT_INLINE(Blinker, ls::Component, "SceneTestBlinker")
public:
    std::vector<long> Frames;
    void Blink() { Frames.push_back(GetWorld().FrameCount()); }
};

TEST_F(Timers, FirstCallAfterTheDelayThenEveryPeriodOnGameTime) {
    auto& blinker = Make("Light").AddComponent<Blinker>();
    blinker.InvokeRepeating(&Blinker::Blink, 1.0f, 0.5f);

    Frame(100); // 2 s at 50 frames a second
    EXPECT_EQ(blinker.Frames, (std::vector<long>{50, 75, 100}));

    world.Time().TimeScale = 0; // paused game time holds the timer
    Frame(100);
    EXPECT_EQ(blinker.Frames.size(), 3u);
    world.Time().TimeScale = 1;
    Frame(25);
    EXPECT_EQ(blinker.Frames.back(), 225);

    blinker.CancelInvoke();
    Frame(100);
    EXPECT_EQ(blinker.Frames.size(), 4u);
}

TEST_F(Timers, StopWhenTheOwnerDies) {
    ls::GameObject& light = Make("Light");
    auto& blinker = light.AddComponent<Blinker>();
    int calls = 0;
    blinker.InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    Frame(10);
    EXPECT_EQ(calls, 2);
    world.Destroy(light);
    Frame(50);
    EXPECT_EQ(calls, 2);
}

TEST(Random, IntRangeIsHalfOpen) {
    ls::Random rng(11);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4000; ++i) {
        int v = rng.Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        ++seen[size_t(v + 2)];
    }
    for (int count : seen)
        EXPECT_GT(count, 800); // every value comes up, none dominates
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(-1, 0), -1);
}

TEST(Random, FloatRangeIsClosed) {
    ls::Random rng(3);
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = rng.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    // This seed's first draw is the very top of the unit range: the result must be the upper
    // bound itself, not a rounding step above it.
    ls::Random top(49734131);
    EXPECT_EQ(top.Range(-0.3f, 0.9f), 0.9f);
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameSequence) {
    ls::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        int va = a.Range(0, 1000);
        ASSERT_EQ(va, b.Range(0, 1000));
        ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
        differs |= va != c.Range(0, 1000);
        c.Range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(differs);

    ls::World w1(ls::WorldOptions{.Seed = 7}), w2(ls::WorldOptions{.Seed = 7});
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(w1.GetRandom().Range(0, 100), w2.GetRandom().Range(0, 100));
}

} // namespace
