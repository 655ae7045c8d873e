// Footsteps and footprints: a print per physics step while the runner covers more than the
// threshold in that step, left and right in turn from the pool, laid flat along the heading and
// faded out at once.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "feedback/footprint.hpp"
#include "feedback/footsteps.hpp"
#include "feedback/pool_manager.hpp"
#include "feedback_world.hpp"

namespace {

using feedbacktest::FeedbackWorld;
using lstest::GameContent;
constexpr float Step = 0.02f; // one physics step per frame

class Footprints : public ::testing::Test {
protected:
    void MakePool(int copiesPerFoot, float delay = 1.0f) {
        auto& go = game.world->CreateGameObject("PoolManager");
        pool = &go.AddComponent<PoolManager>();
        auto item = [&](ePoolType key, const char* prefab) {
            return Item{key, copiesPerFoot, ls::TemplateRef{GameContent().FindTemplate(prefab)}};
        };
        pool->Items = {item(ePoolType::LeftFoot, "footprint_left"),
                       item(ePoolType::RightFoor, "footprint_right")};
        pool->DequeueDelay = delay;
        pool->PreBake();
    }
    void MakeRunner(float threshold) {
        auto& go = game.world->CreateGameObject("Runner");
        runner = &go.GetTransform();
        left = &game.world->CreateGameObject("leftfootspawn", runner).GetTransform();
        right = &game.world->CreateGameObject("rightfootspawn", runner).GetTransform();
        left->SetLocalPosition({-0.13f, 0.02f, 0});
        right->SetLocalPosition({0.13f, 0.02f, 0});
        steps = &go.AddComponent<Footsteps>();
        steps->LeftSpawnTransform = left;
        steps->RightSpawnTransfor = right;
        steps->DistanceThreshHold = threshold;
        game.Frames(1, Step); // starts the footsteps and the holders
    }
    // Moves the runner by `delta`, then runs one frame with one physics step.
    void MoveAndStep(glm::vec3 delta) {
        runner->SetPosition(runner->GetPosition() + delta);
        game.Frames(1, Step);
    }
    // The copies of a kind that are out now.
    std::vector<ls::GameObject*> Out(ePoolType kind) {
        std::vector<ls::GameObject*> out;
        for (const HolderData& d : pool->HoldersInfo)
            if (d.HolderScript->Key == kind)
                for (ls::Transform* c : d.Holder->GetTransform().Children())
                    if (c->GetGameObject().ActiveSelf()) out.push_back(&c->GetGameObject());
        return out;
    }
    std::vector<std::string> FeetCalled() const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.text.ends_with("foot called")) out.push_back(line.text);
        return out;
    }

    FeedbackWorld game;
    ls::LogCapture log;
    PoolManager* pool = nullptr;
    ls::Transform* runner = nullptr;
    ls::Transform* left = nullptr;
    ls::Transform* right = nullptr;
    Footsteps* steps = nullptr;
};

TEST_F(Footprints, NoPrintsUnlessTheStepCoversMoreThanTheThreshold) {
    MakePool(5);
    MakeRunner(0.125f);                     // binary fractions, so "exactly the threshold" is exact
    for (float d : {0.0f, 0.0625f, 0.125f}) // standing, slow, exactly the threshold
        for (int i = 0; i < 5; ++i)
            MoveAndStep({0, 0, d});
    EXPECT_TRUE(FeetCalled().empty());
    EXPECT_TRUE(Out(ePoolType::LeftFoot).empty());
    EXPECT_TRUE(Out(ePoolType::RightFoor).empty());
}

TEST_F(Footprints, AFastRunnerLeavesOnePrintEveryStepStartingLeft) {
    MakePool(5);
    MakeRunner(0.1f);
    for (int i = 0; i < 4; ++i)
        MoveAndStep({0, 0, 0.2f});
    EXPECT_EQ(FeetCalled(), (std::vector<std::string>{"left foot called", "right foot called",
                                                      "left foot called", "right foot called"}));
    EXPECT_EQ(log.Count(ls::LogLevel::Debug, "Distance condition Satified"), 4);
    ASSERT_EQ(Out(ePoolType::LeftFoot).size(), 2u);
    ASSERT_EQ(Out(ePoolType::RightFoor).size(), 2u);
    EXPECT_EQ(steps->LastFeet, Footsteps::FeetState::right);

    // The newest print lies where its spawn point stands now (z = 0.8 after four moves).
    std::vector<float> z;
    for (ls::GameObject* print : Out(ePoolType::RightFoor))
        z.push_back(print->GetTransform().GetPosition().z);
    EXPECT_NE(std::find_if(z.begin(), z.end(), [](float v) { return std::abs(v - 0.8f) < 1e-4f; }),
              z.end());

    // The test is per step, not per distance since the last print: a slow step after many
    // fast ones leaves nothing.
    MoveAndStep({0, 0, 0.05f});
    EXPECT_EQ(FeetCalled().size(), 4u);
}

TEST_F(Footprints, TheNewestPrintLiesFlatAlongTheHeadingAndTurnsWithTheRunner) {
    MakePool(5);
    MakeRunner(0.1f);
    // A runner heading up a slope and to the side, so the facing has an x angle of its own.
    auto expected = [&] {
        glm::quat facing = glm::quatLookAtLH(glm::normalize(runner->Forward()), glm::vec3(0, 1, 0));
        glm::vec3 e = ls::QuatToEuler(facing);
        return ls::EulerToQuat({e.x + 90, e.y, e.z});
    };
    auto sameTurn = [](glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 0.99999f; };

    runner->SetEulerAngles({-12, 30, 0});
    MoveAndStep({0, 0, 0.2f});
    ASSERT_EQ(Out(ePoolType::LeftFoot).size(), 1u);
    ls::Transform& print = Out(ePoolType::LeftFoot)[0]->GetTransform();
    EXPECT_TRUE(sameTurn(print.GetRotation(), expected()));
    // Flat: the sprite's face (its local z) points along world up or down.
    EXPECT_NEAR(std::abs(glm::dot(print.Forward(), glm::vec3(0, 1, 0))),
                std::cos(glm::radians(12.0f)), 1e-4f);

    runner->SetEulerAngles({0, 100, 0});
    MoveAndStep({0, 0, 0}); // no new print, the newest one still turns
    EXPECT_TRUE(sameTurn(print.GetRotation(), expected()));
    EXPECT_NEAR(print.GetEulerAngles().x, 90.0f, 1e-3f);
}

TEST_F(Footprints, AnExhaustedPoolStillAlternatesAndTurnsNothing) {
    MakePool(1, 10.0f);
    MakeRunner(0.1f);
    MoveAndStep({0, 0, 0.2f}); // left
    MoveAndStep({0, 0, 0.2f}); // right
    ls::Transform& rightPrint = Out(ePoolType::RightFoor).at(0)->GetTransform();
    const glm::quat placed = rightPrint.GetRotation();
    log.Clear();
    MoveAndStep({0, 0, 0.2f}); // left: none left in the pool
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "No More Prefabs Available"), 1);
    EXPECT_EQ(steps->LastFeet, Footsteps::FeetState::left);
    runner->SetEulerAngles({0, 90, 0});
    MoveAndStep({0.2f, 0, 0}); // right: none either
    EXPECT_EQ(steps->LastFeet, Footsteps::FeetState::right);
    // The right print handed out earlier is no longer the newest: it stays as it was laid.
    EXPECT_EQ(rightPrint.GetRotation(), placed);
    EXPECT_EQ(FeetCalled(), (std::vector<std::string>{"left foot called", "right foot called"}));
}

TEST_F(Footprints, AMissingSpawnPointFailsOnlyTheStepThatNeedsIt) {
    MakePool(5);
    MakeRunner(0.1f);
    steps->LeftSpawnTransform.Reset();
    MoveAndStep({0, 0, 0.2f});
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "missing reference"), 1);
    for (int i = 0; i < 5; ++i)
        MoveAndStep({0, 0, 0}); // standing: nothing more to report
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 1);
    EXPECT_TRUE(Out(ePoolType::LeftFoot).empty());
}

TEST_F(Footprints, APrintShowsOpaqueAndIsGone0_07sLaterEachTimeItIsHandedOut) {
    MakePool(1, 0.2f);
    game.Frames(1, Step);
    for (int handOut = 0; handOut < 2; ++handOut) {
        SCOPED_TRACE(handOut);
        ls::Ref<ls::GameObject> copy = pool->PoolItem(ePoolType::LeftFoot, {1, 0, 2});
        ASSERT_TRUE(copy);
        ls::SpriteRenderer* sprite = copy->GetComponent<ls::SpriteRenderer>();
        const ls::Color authored = sprite->GetColor();
        game.Frames(1, 0.0005f);
        EXPECT_GT(sprite->GetAlpha(), 0.98f);
        game.Frames(7, 0.01f);
        EXPECT_FLOAT_EQ(sprite->GetAlpha(), 0.0f);
        EXPECT_EQ(sprite->GetColor().WithAlpha(0), authored.WithAlpha(0)); // only the opacity
        game.Seconds(0.25f);                                               // back in the pool
        ASSERT_FALSE(copy->ActiveSelf());
    }
}

TEST(FootprintContent, EachPoolPrintFadesWithItsOwnSprite) {
    FeedbackWorld game;
    for (const char* name : {"footprint_left", "footprint_right"}) {
        SCOPED_TRACE(name);
        ls::GameObject* print = game.Spawn(name);
        ASSERT_NE(print, nullptr);
        ASSERT_NE(print->GetComponent<footprint>(), nullptr);
        game.Frames(6); // 0.1 s
        EXPECT_FLOAT_EQ(print->GetComponent<ls::SpriteRenderer>()->GetAlpha(), 0.0f);
    }
}

} // namespace
