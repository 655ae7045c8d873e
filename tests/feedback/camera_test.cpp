// The camera on the real starting scene: it points at the newest runner on every load, shakes
// for as long as asked, and shows the wind streaks from the configured speed on.
#include <gtest/gtest.h>

#include "core/game_config.hpp"
#include "core/game_manager.hpp"
#include "feedback/camera_folow.hpp"
#include "feedback/camera_shake.hpp"
#include "feedback/winf_effect.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/render/particle_effect.hpp"
#include "runner/player_runner.hpp"
#include "support/game_fixture.hpp"

namespace {

using BrindleSDK::GameConfig;
using BrindleSDK::GameManager;

// Runs two frames of the game before each test, so the tests find the camera rig, the runner and
// the wind object already in place behind their singletons. A test then drives the game through
// the fixture: a tap on the start button, a reload with LoadLevel, or frames of a chosen length.
// PlayerV2::Instance names another runner after a load, so the tests read it again instead of
// keeping the old one.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() { game.Frames(2); }
    cameraShake& Shake() { return *cameraShake::Instance(); }
    ls::GameObject& Wind() {
        return GameManager::Instance()->GloabalReferences.WindFieldEffect->GetGameObject();
    }

    lstest::GameFixture game;
};

TEST_F(CameraTest, EveryLoadPointsTheCameraAtTheNewRunnerAndPutsTheRigBack) {
    cameraShake& shake = Shake();
    const glm::vec3 rest = shake.InitailPosition;
    EXPECT_EQ(shake.VirtualCamera->Follow.Get(), &PlayerV2::Instance->GetTransform());
    EXPECT_EQ(shake.VirtualCamera->LookAt.Get(), &PlayerV2::Instance->GetTransform());

    // Moves the rig off its rest position first, so the last check can only pass if the load put
    // it back.
    shake.GetTransform().SetPosition(rest + glm::vec3(3, 0, 0));
    // Kept only to compare addresses. Without the ASSERT_NE below, a load that left the old runner
    // in place would pass the Follow check.
    PlayerV2* first = PlayerV2::Instance.Get();
    GameManager::Instance()->LoadLevel();
    game.Frames(2);
    ASSERT_NE(PlayerV2::Instance.Get(), first);
    EXPECT_EQ(shake.VirtualCamera->Follow.Get(), &PlayerV2::Instance->GetTransform());
    EXPECT_EQ(shake.GetTransform().GetPosition(), rest);
}

TEST_F(CameraTest, AShakeLastsItsTimeAndANewOneReplacesIt) {
    cameraShake& shake = Shake();
    ASSERT_TRUE(game.Tap("startbutton"));
    ASSERT_TRUE(shake.perlin);
    shake.ShakeCamera(5, 0.1f);
    game.Frames(1, 0.05f);
    // 0.1 s asked minus one 0.05 s frame leaves 0.05 s, with the amplitude still at full strength.
    EXPECT_NEAR(shake.ShakeTimer, 0.05f, 1e-4f);
    EXPECT_EQ(shake.perlin->AmplitudeGain, 5);
    shake.ShakeCamera(3, 0.2f); // replaces the running one
    game.Frames(1, 0.05f);
    EXPECT_EQ(shake.perlin->AmplitudeGain, 3);
    // Four frames take 0.2 s, one more than 0.15 s needs, so rounding cannot leave the timer just
    // above zero.
    game.Frames(4, 0.05f); // 0.15 s left, and frame times do not add up exactly
    EXPECT_LE(shake.ShakeTimer, 0);
    EXPECT_EQ(shake.perlin->AmplitudeGain, 0);
}

TEST_F(CameraTest, ShakingBeforeTheFirstStartDoesNotFail) {
    Shake().ShakeCamera(5, 0.1f);
    game.Frames(10);
    // The noise component is still unset before the start, so the shake and its countdown have to
    // cope without it.
    EXPECT_FALSE(Shake().perlin);
}

TEST_F(CameraTest, TheWindShowsFromTheConfiguredSpeedOn) {
    ASSERT_TRUE(game.Tap("startbutton"));
    EXPECT_FALSE(Wind().ActiveSelf()) << "switched off on every load";
    const float threshold = GameConfig::Instance()->Gameplay.MaxSpeedForWindEffect;
    ASSERT_GT(threshold, 0);
    ls::PathFollower& follower =
        *PlayerV2::Instance->GetGameObject().GetComponent<ls::PathFollower>();
    WinfEffect& wind = *Shake().WindEffectScript;
    // The order makes each check flip the state: off to on at exactly the threshold, off just
    // below it, on again above.
    for (auto [speed, shown] :
         {std::pair{threshold, true}, {threshold - 0.01f, false}, {threshold + 1, true}}) {
        follower.SetFollowSpeed(speed);
        // Called directly, with no frame in between that could change the speed just set.
        wind.CheckForWindEffect();
        EXPECT_EQ(Wind().ActiveSelf(), shown) << speed;
    }
}

TEST_F(CameraTest, AFollowerKeepsItsOffsetToTheNewRunnerAndStopsWhenItIsGone) {
    ls::GameObject& rig = game.world->CreateGameObject("rig");
    rig.GetTransform().SetPosition({1, 2, 3});
    CameraFolow& follow = rig.AddComponent<CameraFolow>();
    // The load comes after the component is added, so the follower has to pick up the new runner
    // by itself.
    GameManager::Instance()->LoadLevel();
    game.Frames(1);
    ASSERT_EQ(follow.target.Get(), &PlayerV2::Instance->GetTransform());
    const glm::vec3 offset = follow.target->GetPosition() - rig.GetTransform().GetPosition();
    // Only the runner is moved by 5 along z; the offset stays equal only if the rig moves by the
    // same amount.
    PlayerV2::Instance->GetTransform().SetPosition(follow.target->GetPosition() +
                                                   glm::vec3(0, 0, 5));
    game.Frames(1);
    EXPECT_EQ(follow.target->GetPosition() - rig.GetTransform().GetPosition(), offset);

    const glm::vec3 before = rig.GetTransform().GetPosition();
    game.world->Destroy(PlayerV2::Instance->GetGameObject());
    game.Frames(2);
    EXPECT_FALSE(follow.target);
    EXPECT_EQ(rig.GetTransform().GetPosition(), before);
}

} // namespace
