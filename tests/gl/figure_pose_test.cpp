// Figure posing: a figure's named parts follow its animator's state in the gathered frame, and
// the scene keeps its authored placements between frames.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "gl/figure_pose.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/content/content.hpp"
#include "platform/register/install.hpp"
#include "platform/register/register_types.hpp"
#include "platform/render/render.hpp"
#include "platform/scene/scene.hpp"

namespace {

using ls::gl::FigureMotion;

const char* Controller = R"({"type": "AnimatorController", "name": "Runner", "fields": {
    "Default": "idle",
    "States": [{"Name": "idle"}, {"Name": "run"}, {"Name": "defeat"},
               {"Name": "stumble", "Length": 0.8}, {"Name": "skateboard"}],
    "Transitions": [
        {"From": "Any", "Trigger": "run", "To": "run"},
        {"From": "Any", "Trigger": "idle", "To": "idle"},
        {"From": "Any", "Trigger": "defeat", "To": "defeat"},
        {"From": "Any", "Trigger": "stumble", "To": "stumble"},
        {"From": "Any", "Trigger": "skateboard", "To": "skateboard"},
        {"From": "stumble", "To": "run"}]}})";

// Each part's mesh hangs from the part's joint and is told apart by its primitive.
const char* Figure = R"({"name": "Runner", "components": [
        {"type": "Animator", "Controller": {"asset": "Runner"}}],
    "children": [{"name": "model", "children": [
        {"name": "hips", "transform": {"position": [0, 0.9, 0]}, "children": [
            {"name": "torso", "children": [
                {"name": "body", "transform": {"position": [0, 0.35, 0]},
                 "components": [{"type": "MeshRenderer", "Mesh": "Capsule"}]},
                {"name": "head", "transform": {"position": [0, 0.7, 0]}, "children": [
                    {"name": "skull", "transform": {"position": [0, 0.2, 0]},
                     "components": [{"type": "MeshRenderer", "Mesh": "Sphere"}]}]}]},
            {"name": "leg_l", "transform": {"position": [-0.12, 0, 0]}, "children": [
                {"name": "mesh", "transform": {"position": [0, -0.45, 0]},
                 "components": [{"type": "MeshRenderer", "Mesh": "Box"}]}]},
            {"name": "leg_r", "transform": {"position": [0.12, 0, 0]}, "children": [
                {"name": "mesh", "transform": {"position": [0, -0.45, 0]},
                 "components": [{"type": "MeshRenderer", "Mesh": "Cylinder"}]}]}]}]}]})";

class FigurePoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ls::RegisterPlatformTypes();
        ls::InstallPlatformSystems(world);
        ASSERT_TRUE(library.AddAssets(nlohmann::json::parse(Controller), "anim/runner.json"));
        ASSERT_TRUE(library.AddTemplate("runner", nlohmann::json::parse(Figure), "runner.json"));
        ASSERT_TRUE(library.LoadAssets(world));
        runner = ls::Instantiate(world, *library.FindTemplate("runner"));
        ASSERT_NE(runner, nullptr);
        animator = runner->GetComponent<ls::Animator>();
        poser = ls::gl::FigurePoser::Install(world);
        ASSERT_NE(poser, nullptr);
    }

    // Steps `seconds` at 60 frames a second, the runner moving forward at `speed`.
    void Play(float seconds, float speed = 0) {
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
            auto& t = runner->GetTransform();
            t.SetPosition(t.GetPosition() + glm::vec3(0, 0, speed / 60.0f));
            world.Step(1.0f / 60.0f);
        }
    }
    // Where the gathered frame drew a part's mesh, relative to the runner's feet.
    glm::vec3 Drawn(ls::PrimitiveMesh mesh) const {
        for (const ls::MeshDraw& d : world.GetSystem<ls::RenderGather>()->Frame().meshes)
            if (d.mesh == mesh) return glm::vec3(d.model[3]) - runner->GetTransform().GetPosition();
        ADD_FAILURE() << "no mesh of kind " << int(mesh) << " drawn";
        return glm::vec3(0);
    }

    ls::ContentLibrary library;
    ls::World world;
    ls::GameObject* runner = nullptr;
    ls::Animator* animator = nullptr;
    ls::gl::FigurePoser* poser = nullptr;
};

TEST_F(FigurePoseTest, RunSwingsTheLegsOppositeWaysInTheDrawnFrameOnly) {
    animator->SetTrigger("run");
    float widest = 0;
    bool opposite = true;
    for (int i = 0; i < 60; ++i) {
        Play(1.0f / 60.0f, 6.0f);
        const float left = Drawn(ls::PrimitiveMesh::Box).z;
        const float right = Drawn(ls::PrimitiveMesh::Cylinder).z;
        widest = std::max(widest, std::abs(left - right));
        if (std::abs(left) > 0.02f) opposite = opposite && (left > 0) != (right > 0);
    }
    EXPECT_GT(widest, 0.4f) << "legs barely swing";
    EXPECT_TRUE(opposite);
    EXPECT_EQ(poser->PosedFigures(), 1);

    // Between frames the scene holds the authored placement: the game never sees the pose.
    ls::Transform* leg = runner->GetTransform().Find("model")->Find("hips")->Find("leg_l");
    EXPECT_FLOAT_EQ(leg->GetLocalRotation().w, 1.0f);
    EXPECT_EQ(leg->GetLocalPosition(), glm::vec3(-0.12f, 0, 0));
    EXPECT_EQ(runner->GetTransform().Find("model")->Find("hips")->GetLocalPosition(),
              glm::vec3(0, 0.9f, 0));
}

TEST_F(FigurePoseTest, StatesMoveTheHeadAsAPersonWould) {
    struct Case {
        const char* Trigger;
        float Seconds;
        float MinForward, MaxForward; // the head's lean along +Z, the way the runner faces
        float MaxHeightDrop;
    };
    const Case cases[] = {
        {"idle", 1.0f, -0.05f, 0.05f, 0.02f},  // upright
        {"defeat", 1.0f, 0.3f, 2.0f, 0.6f},    // slumped forward and down, and stays so
        {"stumble", 0.25f, 0.5f, 2.0f, 0.9f},  // knocked forward and down for a moment...
        {"stumble", 1.5f, -0.05f, 0.6f, 0.2f}, // ...and running again after it
    };
    const float upright = 0.9f + 0.7f + 0.2f;
    // A knock must be seen from the chase camera; a run bobs the head above its standing height.
    const float minDrop[] = {-0.05f, 0.1f, 0.25f, -0.1f};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Trigger) + " after " + std::to_string(c.Seconds) + " s");
        animator->SetTrigger("idle");
        Play(0.5f);
        animator->SetTrigger(c.Trigger);
        Play(c.Seconds);
        const glm::vec3 head = Drawn(ls::PrimitiveMesh::Sphere);
        EXPECT_GE(head.z, c.MinForward);
        EXPECT_LE(head.z, c.MaxForward);
        EXPECT_LE(upright - head.y, c.MaxHeightDrop);
        EXPECT_GE(upright - head.y, minDrop[k++]);
    }
}

TEST_F(FigurePoseTest, FiguresRunAndStandEachAtTheirOwnPhase) {
    // Rivals set off together at the same speed: their legs must not swing in step.
    ls::GameObject* other = ls::Instantiate(world, *library.FindTemplate("runner"));
    ls::Animator* otherAnimator = other->GetComponent<ls::Animator>();
    animator->SetTrigger("run");
    otherAnimator->SetTrigger("run");
    auto legZ = [&](ls::GameObject& figure) {
        ls::Transform* mesh = figure.GetTransform().Find("model")->Find("hips")->Find("leg_l");
        return (mesh->GetLocalRotation() * glm::vec3(0, -0.45f, 0)).z;
    };
    float apart = 0;
    for (int i = 0; i < 60; ++i) {
        auto& t = other->GetTransform();
        t.SetPosition(t.GetPosition() + glm::vec3(0, 0, 6.0f / 60.0f));
        Play(1.0f / 60.0f, 6.0f);
        // Read while posed: the gather's pass has restored them, so pose again without stepping.
        poser->Pose(world, 0);
        apart = std::max(apart, std::abs(legZ(*runner) - legZ(*other)));
        poser->Restore();
    }
    EXPECT_GT(apart, 0.1f) << "two figures run in lockstep";
}

TEST_F(FigurePoseTest, OfSeveralFiguresTheOneShownIsPosed) {
    // A runner carries a hidden figure per ride; the shown one comes after it.
    ls::Transform& model = *runner->GetTransform().Find("model");
    model.GetGameObject().SetActive(false);
    model.GetGameObject().SetName("hidden_skin");
    ls::GameObject* shown = ls::Instantiate(world, *library.FindTemplate("runner"));
    ls::Transform& shownModel = *shown->GetTransform().Find("model");
    shownModel.SetParent(&runner->GetTransform(), false);
    world.DestroyImmediate(*shown);

    animator->SetTrigger("run");
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        Play(1.0f / 60.0f, 6.0f);
        widest = std::max(widest, std::abs(Drawn(ls::PrimitiveMesh::Box).z -
                                           Drawn(ls::PrimitiveMesh::Cylinder).z));
    }
    EXPECT_GT(widest, 0.4f) << "the shown figure stands still";
}

TEST_F(FigurePoseTest, TwoShownFiguresTakeTheSamePoseAndCoincide) {
    // After shoes and then a skateboard a runner shows two looks at once: they must move as one
    // figure, not as a posed one and a stiff copy.
    ls::GameObject* copy = ls::Instantiate(world, *library.FindTemplate("runner"));
    ls::Transform& second = *copy->GetTransform().Find("model");
    second.SetParent(&runner->GetTransform(), false);
    world.DestroyImmediate(*copy);

    animator->SetTrigger("skateboard");
    Play(0.5f, 6.0f);
    std::vector<glm::vec3> legs;
    for (const ls::MeshDraw& d : world.GetSystem<ls::RenderGather>()->Frame().meshes)
        if (d.mesh == ls::PrimitiveMesh::Box) legs.push_back(glm::vec3(d.model[3]));
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_LT(glm::length(legs[0] - legs[1]), 1e-4f);
    // Skating lifts the figure onto the deck: the hips stand higher than at rest.
    EXPECT_GT(legs[0].y - runner->GetTransform().GetPosition().y, 0.9f - 0.45f);
}

TEST_F(FigurePoseTest, FiguresWithoutPartsOrAnimatorsAreLeftAlone) {
    world.CreateGameObject("sign").AddComponent<ls::Animator>();
    ls::GameObject& walker = world.CreateGameObject("walker");
    walker.AddComponent<ls::Animator>().SetBool("run", true);
    world.CreateGameObject("leg_l", &walker.GetTransform()); // a figure of one leg still walks
    Play(0.5f);
    EXPECT_EQ(poser->PosedFigures(), 2);

    // A figure destroyed while posed is simply not restored.
    world.DestroyImmediate(*runner);
    runner = &walker;
    Play(0.1f);
    EXPECT_EQ(poser->PosedFigures(), 1);
}

TEST(FigureMotion, StatesMapToMotions) {
    struct Case {
        const char* State;
        bool RunBool;
        FigureMotion Motion;
    };
    const Case cases[] = {
        {"run", false, FigureMotion::Run},
        {"injuredrun", false, FigureMotion::InjuredRun},
        {"shoe", false, FigureMotion::Run},
        {"idle", true, FigureMotion::Idle},
        {"injuredidle", false, FigureMotion::InjuredIdle},
        {"empty", false, FigureMotion::Idle},
        {"defeat", false, FigureMotion::Defeat},
        {"stumble", false, FigureMotion::Stumble},
        {"skateidle", false, FigureMotion::Skate},
        {"bicycle", false, FigureMotion::Cycle},
        {"walk", false, FigureMotion::Walk},
        {"", true, FigureMotion::Walk},
        {"run", true, FigureMotion::Walk},
        {"", false, FigureMotion::Idle},
        {"dance", false, FigureMotion::Idle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ls::gl::MotionForState(c.State, c.RunBool), c.Motion) << c.State;
}

TEST(FigureMotion, InjuredPosesShowTheHurt) {
    using ls::gl::EvaluatePose;
    using ls::gl::FigurePart;
    auto part = [](const ls::gl::FigurePose& p, FigurePart f) { return p[size_t(f)].Euler; };
    // Over one stride the hurt right leg swings far less than the good left one, and the right
    // hand stays at the thigh instead of swinging.
    float left = 0, right = 0, armLow = 1e9f, armHigh = -1e9f;
    for (int i = 0; i < 40; ++i) {
        const auto pose = EvaluatePose(FigureMotion::InjuredRun, i / 40.0f, 1.0f, 5.0f);
        left = std::max(left, std::abs(part(pose, FigurePart::LegL).x));
        right = std::max(right, std::abs(part(pose, FigurePart::LegR).x));
        armLow = std::min(armLow, part(pose, FigurePart::ArmR).x);
        armHigh = std::max(armHigh, part(pose, FigurePart::ArmR).x);
    }
    EXPECT_GT(left, 25.0f);
    EXPECT_LT(right, 0.5f * left) << "no limp";
    EXPECT_LT(armHigh - armLow, 1.0f);
    // Standing hurt is bent well over; standing healthy is upright.
    for (float t : {0.0f, 0.7f, 2.0f}) {
        EXPECT_GT(part(EvaluatePose(FigureMotion::InjuredIdle, 0.3f, t, 0), FigurePart::Torso).x,
                  25.0f);
        EXPECT_LT(std::abs(part(EvaluatePose(FigureMotion::Idle, 0.3f, t, 0), FigurePart::Torso).x),
                  3.0f);
    }
}

TEST(FigureMotion, CyclesQuickenWithSpeedAndPedalsStopAtRest) {
    using ls::gl::CycleRate;
    EXPECT_GT(CycleRate(FigureMotion::Run, 8), CycleRate(FigureMotion::Run, 2));
    EXPECT_GT(CycleRate(FigureMotion::Run, 0), 0.5f); // a runner told to run never freezes
    EXPECT_LT(CycleRate(FigureMotion::Run, 1e6f), 4.0f);
    EXPECT_EQ(CycleRate(FigureMotion::Cycle, 0), 0.0f);
    EXPECT_GT(CycleRate(FigureMotion::Cycle, 5), 0.0f);
    EXPECT_EQ(CycleRate(FigureMotion::Idle, 5), 0.0f);
    EXPECT_LT(CycleRate(FigureMotion::InjuredRun, 6), CycleRate(FigureMotion::Run, 6));
    EXPECT_TRUE(std::isfinite(CycleRate(FigureMotion::Run, std::nanf(""))));
}

} // namespace
