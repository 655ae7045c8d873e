// Particle effects: a one-shot burst, a looping stream, the active flag switching them.
#include <gtest/gtest.h>

#include "platform/render/render.hpp"

namespace {

constexpr float kDt = 1.0f / 60;

void RunFor(ls::World& world, float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
        world.Step(kDt);
}

ls::ParticleEffect& Puff(ls::World& world) {
    ls::GameObject& go = world.CreateGameObject("ChangePuff");
    go.SetActive(false); // pooled copies wait switched off
    auto& p = go.AddComponent<ls::ParticleEffect>();
    p.Burst = 12;
    p.Rate = 0;
    p.Duration = 0.1f;
    p.Lifetime = 0.5f;
    p.Speed = 3;
    p.Direction = {0, 0, 0};
    return p;
}

TEST(ParticleEffect, ABurstPlaysWhenSwitchedOnAndFinishesByItself) {
    ls::World world;
    ls::ParticleEffect& puff = Puff(world);
    EXPECT_FALSE(puff.IsPlaying());
    puff.GetGameObject().SetActive(true); // the pool hands it out
    EXPECT_TRUE(puff.IsPlaying());
    EXPECT_EQ(puff.ParticleCount(), 12);

    RunFor(world, 0.25f);
    std::vector<ls::BillboardDraw> drawn;
    puff.Gather(drawn);
    ASSERT_EQ(drawn.size(), 12u);
    for (const ls::BillboardDraw& d : drawn) {
        EXPECT_NEAR(d.color.a, 0.5f, 0.05f); // halfway through its life, half faded
        EXPECT_LE(glm::length(d.position), 3 * 0.26f);
    }
    EXPECT_TRUE(puff.IsPlaying());

    RunFor(world, 0.3f);
    EXPECT_EQ(puff.ParticleCount(), 0);
    EXPECT_FALSE(puff.IsPlaying());

    // Handed out again: it plays again.
    puff.GetGameObject().SetActive(false);
    puff.GetGameObject().SetActive(true);
    EXPECT_EQ(puff.ParticleCount(), 12);
}

TEST(ParticleEffect, ALoopingStreamEmitsAtItsRateUntilStoppedOrSwitchedOff) {
    ls::World world;
    ls::GameObject& go = world.CreateGameObject("WindFieldEffect");
    auto& wind = go.AddComponent<ls::ParticleEffect>();
    wind.Looping = true;
    wind.Rate = 30;
    wind.Lifetime = 10;
    wind.Duration = 0.5f; // several loops must not lose or double particles
    wind.Direction = {0, 0, -1};
    wind.Speed = 12;
    wind.Spread = 0;
    wind.Stretch = 0.6f;
    RunFor(world, 2);
    EXPECT_NEAR(wind.ParticleCount(), 60, 1);
    EXPECT_TRUE(wind.IsPlaying());

    // World space: streaks already out stay put when the runner moves on.
    const glm::vec3 before = wind.Particles()[0].Position;
    go.GetTransform().Translate({0, 0, 100});
    wind.Simulate(0); // no time: nothing moves
    EXPECT_EQ(wind.Particles()[0].Position, before);
    std::vector<ls::BillboardDraw> drawn;
    wind.Gather(drawn);
    EXPECT_EQ(drawn[0].velocity, glm::vec3(0, 0, -12));
    EXPECT_FLOAT_EQ(drawn[0].stretch, 0.6f);

    wind.Stop();
    EXPECT_FALSE(wind.IsPlaying());
    const int left = wind.ParticleCount();
    RunFor(world, 0.5f);
    EXPECT_EQ(wind.ParticleCount(), left); // stopped emitting, the live ones fly on

    wind.Play();
    go.SetActive(false); // the wind effect switched off below its speed
    EXPECT_FALSE(wind.IsPlaying());
    EXPECT_EQ(wind.ParticleCount(), 0);
    go.SetActive(true);
    EXPECT_TRUE(wind.IsPlaying());
}

TEST(ParticleEffect, SameSeedSameParticlesAndTheWorldRandomUntouched) {
    ls::World world;
    const float drawBefore = ls::World().GetRandom().Range(0.0f, 1.0f);
    ls::ParticleEffect& a = Puff(world);
    ls::ParticleEffect& b = Puff(world);
    a.Seed = b.Seed = 7;
    a.GetGameObject().SetActive(true);
    b.GetGameObject().SetActive(true);
    RunFor(world, 0.1f);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (int i = 0; i < a.ParticleCount(); ++i)
        EXPECT_EQ(a.Particles()[size_t(i)].Position, b.Particles()[size_t(i)].Position);
    EXPECT_EQ(world.GetRandom().Range(0.0f, 1.0f), drawBefore);
}

} // namespace
