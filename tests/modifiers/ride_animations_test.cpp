// The ride models' own motion: the skateboard's endless there-and-back of position and turn,
// and the bicycle's per-frame spin of wheels and pedals while it is shown.
#include <gtest/gtest.h>

#include <cmath>

#include "modifiers/bicycle.hpp"
#include "modifiers/skateboard.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween.hpp"

namespace {

constexpr float kDt = 0.25f; // quarter seconds add up exactly

float AngleGap(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

struct Pose {
    float T;
    glm::vec3 Position;
    float Yaw;
};

TEST(RideAnimations, SkateboardGoesThereAndBackForEverTurningWithIt) {
    // With no move the board stays put but still turns.
    for (glm::vec3 target : {glm::vec3(2, 1, 4), glm::vec3(2, 0, 3)}) {
        SCOPED_TRACE(target.y);
        ls::World w;
        w.AddSystem<ls::TweenSystem>();
        ls::GameObject& board = w.CreateGameObject("board");
        board.GetTransform().SetPosition({2, 0, 3});
        auto& motion = board.AddComponent<Skateboard>();
        motion.moveDuration = 0.5f;
        motion.tartgetPos = target;
        motion.currentPos = {9, 9, 9}; // taken from the object instead
        motion.tartgetRot = {0, 90, 0};
        motion.currentRot = {0, 10, 0};

        const glm::vec3 start(2, 0, 3);
        const glm::vec3 mid = (start + target) * 0.5f;
        // The first turn starts from the object's own rotation (0), later ones from currentRot.
        const Pose poses[] = {{0.25f, mid, 45},  {0.5f, target, 90}, {0.75f, mid, 50},
                              {1.0f, start, 10}, {1.25f, mid, 50},   {1.5f, target, 90},
                              {2.0f, start, 10}, {4.5f, target, 90}, {5.0f, start, 10}};
        float t = 0;
        for (const Pose& pose : poses) {
            while (t < pose.T - 1e-4f) {
                w.Step(kDt);
                t += kDt;
            }
            SCOPED_TRACE(pose.T);
            const ls::Transform& tr = board.GetTransform();
            EXPECT_NEAR(glm::distance(tr.GetPosition(), pose.Position), 0.0f, 1e-4f);
            EXPECT_NEAR(AngleGap(tr.GetEulerAngles().y, pose.Yaw), 0.0f, 1e-2f);
        }
        EXPECT_EQ(motion.currentPos, start);
    }
}

TEST(RideAnimations, SkateboardEasesEachLegWithItsCurve) {
    ls::World world;
    world.AddSystem<ls::TweenSystem>();
    ls::GameObject& board = world.CreateGameObject("board");
    auto& motion = board.AddComponent<Skateboard>();
    motion.moveDuration = 1.0f;
    motion.Defaultease = ls::Ease::InQuad;
    motion.tartgetPos = {0, 0, 4};
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_NEAR(board.GetTransform().GetPosition().z, 4 * ls::Evaluate(ls::Ease::InQuad, 0.5f),
                1e-4f);
}

TEST(RideAnimations, BicycleSpinsItsPartsBySpeedEachFrameOnlyWhileShown) {
    for (float speed : {3.0f, -2.0f}) {
        SCOPED_TRACE(speed);
        ls::World w;
        ls::GameObject& model = w.CreateGameObject("bicycle");
        auto part = [&](const char* name, glm::vec3 euler) {
            ls::GameObject& go = w.CreateGameObject(name, &model.GetTransform());
            go.GetTransform().SetLocalEulerAngles(euler);
            return ls::Ref<ls::Transform>(&go.GetTransform());
        };
        auto& bike = model.AddComponent<Bicycle>();
        // The front wheel is turned first: the spin is about each part's own x axis.
        bike.backWheel = part("back", {0, 0, 0});
        bike.frontWheel = part("front", {0, 90, 0});
        bike.pedalParent = part("pedals", {0, 0, 0});
        bike.speed = speed;
        const glm::quat frontStart = bike.frontWheel->GetLocalRotation();

        for (int i = 0; i < 10; ++i)
            w.Step(1.0f / 60.0f);
        model.SetActive(false);
        for (int i = 0; i < 30; ++i)
            w.Step(1.0f / 30.0f);
        model.SetActive(true);
        for (int i = 0; i < 5; ++i)
            w.Step(1.0f / 20.0f);

        // 15 frames shown, whatever their length; none while hidden.
        const float turn = 15 * speed;
        const glm::quat spin = ls::EulerToQuat({turn, 0, 0});
        for (auto* p : {&bike.backWheel, &bike.pedalParent})
            EXPECT_NEAR(glm::abs(glm::dot((*p)->GetLocalRotation(), spin)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::abs(glm::dot(bike.frontWheel->GetLocalRotation(), frontStart * spin)),
                    1.0f, 1e-5f);
    }
}

} // namespace
