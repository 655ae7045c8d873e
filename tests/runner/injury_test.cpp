// Car hits on runners: a carried pick-up is lost, a runner on foot is injured (injured speeds, no
// running for 0.5 s, protection, healing), and an injured, unprotected runner spawns a ragdoll.
// Hits are delivered by calling the trigger handler with the hitter's collider, except where the
// physics wiring itself is under test.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/level.hpp"
#include "feedback/camera_shake.hpp"
#include "feedback/sound_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/time.hpp"
#include "platform/services/haptics.hpp"
#include "runner/injury.hpp"
#include "runner/injury_bot.hpp"
#include "support/bot_level.hpp"
#include "traffic/cars.hpp"

namespace {

using lstest::FakePickUp;
using lstest::Json;
using lstest::kBotTop;
using Modifier = PlayerV2::PlayerModifier;

// The delays are spaced so a test can stop between them: input comes back after 0.5 s, protection
// ends after 1 s and healing comes at 3 s. At 1.1 s, for example, a runner can move and is
// hittable but is still injured.
constexpr float kInjuredTop = 4.0f;
constexpr float kInjuredRate = 2.0f;
constexpr float kProtection = 1.0f;
constexpr float kHealing = 3.0f;

// Builds the JSON form of a component reference: the object's path in the level plus the component
// type, as in "Sound/sfx" with "AudioSource".
Json Ref(const std::string& path, const char* type) {
    return {{"ref", path}, {"type", type}};
}

// A hitter far off the paths, so only the hits a test delivers happen.
Json Hitter(const std::string& name, const std::string& tag, float x) {
    Json components = Json::array({{{"type", "BoxCollider"}, {"IsTrigger", true}}});
    if (tag == "car") {
        // The tests read this speed back to tell whether a hit stopped the car: 0 means stopped, 9
        // means left alone.
        components.push_back({{"type", "PathFollower"}, {"FollowSpeed", 9}});
        components.push_back({{"type", "Cars"}});
    }
    return {{"name", name},
            {"tag", tag},
            {"transform", {{"position", {x, 0, 0}}}},
            {"components", components}};
}

// Returns a reference into the level, so callers edit the child in place. It stays valid while
// only the child's own components grow; adding to the "children" array could invalidate it. A
// missing name throws, so a renamed child can't silently leave a runner without its handler.
Json& ChildNamed(Json& level, const std::string& name) {
    for (auto& child : level["children"])
        if (child["name"] == name) return child;
    throw std::runtime_error("no child " + name);
}

// Builds the settings of either injury handler. The two differ in the key that holds the runner
// script and in the runner's type, so both are passed in; owner is the object that carries the
// follower as well as the runner.
Json Handler(const char* type, const char* script, const char* runnerType,
             const std::string& owner) {
    return {{"type", type},
            {"Ragdoll", {{"template", "body"}}},
            {"CanbehitAgaomTime", kProtection},
            {"Spline", Ref(owner, "PathFollower")},
            {script, Ref(owner, runnerType)}};
}

// The rivals' level (player and one rival on straight paths, a bus) plus a car, a hazard, an
// untagged box, a sound manager with an effects source and injury handlers on both runners.
Json InjuryLevel() {
    Json level = lstest::BotLevel(
        100,
        Json::array(
            {Hitter("Car", "car", 60),
             Hitter("Hazard", "GhumnayWala", -60),
             Hitter("Bin", "Untagged", 90),
             {{"name", "Sound"},
              {"components", Json::array({{{"type", "SoundManager"},
                                           {"m_SfxSourse", Ref("Sound/sfx", "AudioSource")}}})},
              {"children",
               Json::array({{{"name", "sfx"},
                             {"components", Json::array({{{"type", "AudioSource"}}})}}})}}}));
    Json& player = ChildNamed(level, "Player");
    // The trigger volume that lets the player be hurt by touching something, with no direct
    // handler call. The rival gets none here.
    player["components"].push_back(
        {{"type", "SphereCollider"}, {"IsTrigger", true}, {"Radius", 0.4}});
    player["components"].push_back(Handler("Injury", "PlayerV2Script", "PlayerV2", "Player"));
    ChildNamed(level, "Rival")["components"].push_back(
        Handler("InjuryBot", "IoBotScript", "IOBots", "Rival"));
    return level;
}

// Starts from the bots' settings and adds the injured speeds and healing time. The injured top
// speed of 4 is well below the on-foot 10, so a check can't mistake one for the other.
Json InjuryConfig() {
    Json config = lstest::BotConfig();
    auto& gameplay = config["fields"]["Gameplay"];
    gameplay["InjuredHuman"] = {{"MaxSpeed", kInjuredTop}, {"AccelearationRate", kInjuredRate}};
    gameplay["HealingTime"] = kHealing;
    return config;
}

struct InjuryGame {
    // The "body" template is what both handlers name as their ragdoll. Its object name, "Body", is
    // what Bodies() looks for, so the two must stay in step.
    InjuryGame() : game({{"bots", InjuryLevel()}, {"body", {{"name", "Body"}}}}, InjuryConfig()) {
        // Switched on before the first frame, because the tests count haptic pops to see whether a
        // hit gave feedback.
        game.Prefs().SetInt("Haptics", 1);
        // The first frame brings the level up, so the singletons used below exist. StartLevel has
        // to come after it, and one more frame lets the started level take a step before a test
        // acts.
        game.Frames(1, lstest::kStepDt);
        game.game->StartLevel();
        game.Frames(1, lstest::kStepDt);
    }

    ls::GameObject& Child(const std::string& name) {
        // The leading :: picks the global Level class. The result of Find is used unchecked, so
        // the name must be that of an object in the level.
        return ::Level::Instance->GetTransform().Find(name)->GetGameObject();
    }
    ls::Collider& ColliderOf(const std::string& name) {
        return *Child(name).GetComponent<ls::Collider>();
    }
    PlayerV2& Runner() { return *PlayerV2::Instance; }
    IOBots& Rival() { return *Child("Rival").GetComponent<IOBots>(); }
    Injury& PlayerInjury() { return *Runner().GetGameObject().GetComponent<Injury>(); }
    InjuryBot& BotInjury() { return *Child("Rival").GetComponent<InjuryBot>(); }
    InputController& Input() { return *InputController::Instance; }
    Cars& Car() { return *Child("Car").GetComponent<Cars>(); }
    ls::AudioSource& Sfx() {
        // A manager moves itself to the scene root.
        ls::Transform* sfx = SoundManager::Instance()->GetTransform().Find("sfx");
        return *sfx->GetGameObject().GetComponent<ls::AudioSource>();
    }
    int Pops() const { return ls::Haptics::Current().PopCount(); }
    float Shake() { return cameraShake::Instance()->ShakeTimer; }
    // Looks at the level's direct children alone, so a ragdoll parented elsewhere would not be
    // counted. The pointers are good until the level is unloaded.
    std::vector<ls::GameObject*> Bodies() {
        std::vector<ls::GameObject*> out;
        for (ls::Transform* child : ::Level::Instance->GetTransform().Children())
            if (child->GetGameObject().GetName() == "Body") out.push_back(&child->GetGameObject());
        return out;
    }
    // The handler runs inside this call and no frame passes, so checks right after it see the
    // hit's immediate effects before any update has changed them.
    void HitPlayer(const std::string& by) { PlayerInjury().OnTriggerEnter(ColliderOf(by)); }
    void HitBot(const std::string& by) { BotInjury().OnTriggerEnter(ColliderOf(by)); }

    lstest::GameplayFixture game;
};

} // namespace

namespace {

int Count(const std::vector<std::string>& seen, const std::string& name) {
    return int(std::count(seen.begin(), seen.end(), name));
}

// Holds the screen until the runner is at its on-foot top speed.
void RunAtTopSpeed(InjuryGame& run) {
    run.Input().OnPointerDown();
    run.game.Seconds(2.2f);
    // A failed ASSERT leaves this helper but not the test that called it, so the test would go on
    // with a runner that is too slow.
    ASSERT_GE(run.Runner().CurrentSpeed(), 10.0f);
}

TEST(Injury, ACarHitOnFootStopsTheCarHonksFeedsBackBlocksInputThenRunsInjuredUntilHealed) {
    InjuryGame run;
    RunAtTopSpeed(run);
    PlayerV2& runner = run.Runner();
    // Pops are compared with a count taken beforehand, so feedback given earlier in the run
    // doesn't matter.
    const int pops = run.Pops();

    // Drops the triggers fired while getting up to speed, so the count below belongs to this hit.
    run.game.Triggers.clear();
    run.HitPlayer("Car");
    EXPECT_TRUE(runner.Injured);
    EXPECT_TRUE(run.PlayerInjury().IsProtected());
    EXPECT_EQ(run.Car().GetComponent<ls::PathFollower>()->GetFollowSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(run.Sfx().Volume, 0.45f) << "the horn";
    EXPECT_EQ(run.Pops(), pops + 1);
    EXPECT_FLOAT_EQ(run.Shake(), 0.1f);
    // The lower top speed applies at once although the runner is still doing 10 or more. The
    // follower's speed and the runner's own are separate values: the hit zeroes the first and
    // leaves the second for coasting.
    EXPECT_EQ(runner.Max_Speed, kInjuredTop);
    EXPECT_EQ(runner.AccelerationRate, kInjuredRate);
    EXPECT_EQ(runner.PathFollower->GetFollowSpeed(), 0.0f);
    EXPECT_GE(runner.CurrentSpeed(), 10.0f) << "the speed itself is kept";
    EXPECT_FALSE(run.Input().CanMove);
    EXPECT_EQ(Count(run.game.Triggers, "injuredrun"), 1) << "the hurt shows at once";

    // Still held, it coasts from its old speed for half a second, then runs at injured speeds.
    run.game.Frames(1);
    EXPECT_GT(runner.PathFollower->GetFollowSpeed(), 9.0f) << "coasting rewrites the follower";
    // Just short of the 0.5 s release. Falling from at least 10 to under 1 by now means losing
    // over 19 per second, far quicker than an injured runner gains speed.
    run.game.Seconds(0.45f);
    EXPECT_FALSE(run.Input().CanMove);
    EXPECT_LT(runner.CurrentSpeed(), 1.0f);
    run.game.Seconds(0.1f);
    EXPECT_TRUE(run.Input().CanMove);
    // About two seconds at the injured rate of 2 is enough to climb from rest to the cap of 4. The
    // 0.1 of slack covers the last step, which may overshoot by up to 2/60, about 0.03.
    run.game.Seconds(2.0f);
    EXPECT_GT(runner.CurrentSpeed(), 2.0f);
    EXPECT_LE(runner.CurrentSpeed(), kInjuredTop + 0.1f);
    EXPECT_TRUE(runner.Injured);
    EXPECT_FALSE(run.PlayerInjury().IsProtected()) << "protection ends after 1 s";

    run.game.Seconds(0.5f); // 3.05 s after the hit
    EXPECT_FALSE(runner.Injured);
    EXPECT_EQ(runner.Max_Speed, 10.0f);
    ASSERT_FALSE(run.game.Triggers.empty());
    EXPECT_EQ(run.game.Triggers.back(), "run") << "healed, it runs as before";
    EXPECT_EQ(run.Pops(), pops + 1);
}

TEST(Injury, ACarHitTakesACarriedPickUpAndNothingElse) {
    InjuryGame run;
    RunAtTopSpeed(run);
    PlayerV2& runner = run.Runner();
    auto& pickUp = runner.GetGameObject().AddComponent<FakePickUp>();
    // Puts the runner on a skateboard by hand: visible model, kind, interface and a raised top
    // speed. 17 is neither the on-foot 10 nor the injured 4, so the value after the hit shows
    // which state the runner fell back to.
    runner.ModifierReferences.Skateboard->SetActive(true);
    runner.PlayerEquipedModifer = Modifier::SkateBoard;
    runner.ImodifiersInterface = &pickUp;
    runner.Max_Speed = 17;
    const int pops = run.Pops();

    run.HitPlayer("Car");
    EXPECT_EQ(runner.PlayerEquipedModifer, Modifier::None);
    EXPECT_FALSE(runner.ImodifiersInterface);
    EXPECT_FALSE(runner.ModifierReferences.Skateboard->ActiveSelf());
    EXPECT_EQ(runner.Max_Speed, 10.0f) << "back on foot";
    EXPECT_FALSE(runner.Injured);
    EXPECT_FALSE(run.PlayerInjury().IsProtected());
    EXPECT_TRUE(run.Input().CanMove);
    EXPECT_EQ(run.Pops(), pops + 1);
    EXPECT_FLOAT_EQ(run.Shake(), 0.1f);
    // Losing a pick-up absorbs the hit: the car keeps its speed of 9 and the runner can still
    // move.
    EXPECT_EQ(run.Car().GetComponent<ls::PathFollower>()->GetFollowSpeed(), 9.0f);
    EXPECT_FLOAT_EQ(run.Sfx().Volume, 1.0f) << "no horn";

    // Unprotected: the next hit meets a runner on foot and injures it.
    run.HitPlayer("Car");
    EXPECT_TRUE(runner.Injured);
}

// Only car and hazard colliders hurt; a hazard is no car, so it stops nothing and honks not.
TEST(Injury, WhoHurtsAndWhoHonks) {
    struct Case {
        const char* hitter;
        bool injures;
        bool honksAndStopsTheCar;
    };
    for (const Case& c :
         {Case{"Car", true, true}, Case{"Hazard", true, false}, Case{"Bin", false, false}}) {
        SCOPED_TRACE(c.hitter);
        // A new game for each hitter, since a hit leaves injury, protection and a stopped car
        // behind that would spoil the next case.
        InjuryGame run;
        const int pops = run.Pops();
        run.HitPlayer(c.hitter);
        EXPECT_EQ(run.Runner().Injured, c.injures);
        EXPECT_EQ(run.Input().CanMove, !c.injures);
        EXPECT_EQ(run.Pops(), pops + int(c.injures));
        // Comparing two booleans checks both directions: the horn volume must be there for the car
        // and absent for the other two. The follow speed below is checked the same way.
        EXPECT_EQ(run.Sfx().Volume == 0.45f, c.honksAndStopsTheCar);
        EXPECT_EQ(run.Car().GetComponent<ls::PathFollower>()->GetFollowSpeed() == 0.0f,
                  c.honksAndStopsTheCar);
    }
}

TEST(Injury, ProtectedHitsAreIgnoredAndLaterHitsWhileInjuredSpawnARagdollEach) {
    InjuryGame run;
    PlayerV2& runner = run.Runner();
    run.HitPlayer("Car");
    const int pops = run.Pops();
    run.game.Seconds(0.6f);
    // Undoes the marks of the first hit, so a later hit that stopped the car or honked would show
    // up.
    run.Car().GetComponent<ls::PathFollower>()->SetFollowSpeed(9);
    run.Sfx().Volume = 1;

    run.HitPlayer("Car"); // 0.6 s after: protected
    EXPECT_TRUE(run.Bodies().empty());
    EXPECT_EQ(run.Pops(), pops);

    // Now 1.1 s after the first hit: past the 1 s protection, well before healing at 3 s. The two
    // hits land with no frame between them, and both must leave a body, so a ragdoll hit grants no
    // new protection.
    run.game.Seconds(0.5f);
    run.HitPlayer("Car");
    run.HitPlayer("Hazard");
    const auto bodies = run.Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    const glm::vec3 at = bodies[0]->GetTransform().GetPosition();
    const glm::vec3 runnerAt = runner.GetTransform().GetPosition();
    EXPECT_NEAR(at.z, runnerAt.z, 1e-4f);
    EXPECT_NEAR(at.x, runnerAt.x, 1e-4f);
    // Nothing else happens: the runner, the car and the feedback are untouched.
    EXPECT_TRUE(runner.Injured);
    EXPECT_FALSE(run.PlayerInjury().IsProtected());
    EXPECT_TRUE(run.Input().CanMove);
    EXPECT_EQ(run.Pops(), pops);
    EXPECT_FLOAT_EQ(run.Sfx().Volume, 1.0f);
    EXPECT_EQ(run.Car().GetComponent<ls::PathFollower>()->GetFollowSpeed(), 9.0f);

    // The bodies belong to the level and go with it.
    const ls::Ref<ls::GameObject> body(bodies[0]);
    run.game.game->LoadLevel();
    run.game.Frames(1);
    EXPECT_FALSE(body);
}

TEST(Injury, WithoutARagdollAFatalHitDoesNothing) {
    InjuryGame run;
    // Clears the template. After 1.1 s protection is over and the runner is still injured, so the
    // second hit takes the ragdoll path with nothing to spawn and has to end quietly.
    run.PlayerInjury().Ragdoll = {};
    run.HitPlayer("Car");
    run.game.Seconds(1.1f);
    EXPECT_NO_THROW(run.HitPlayer("Car"));
    EXPECT_TRUE(run.Bodies().empty());
    EXPECT_TRUE(run.Runner().Injured);
}

// The settings panel pauses game time; the injury's timers go on.
TEST(Injury, TimersRunOnUnscaledTime) {
    InjuryGame run;
    run.HitPlayer("Hazard");
    // Stops scaled time straight after the hit. With scaled timers, input would stay blocked and
    // the injury would never end; here both finish at 0.6 s and 3.1 s of real time.
    run.game.world->Time().TimeScale = 0;
    run.game.Seconds(0.6f);
    EXPECT_TRUE(run.Input().CanMove);
    run.game.Seconds(2.5f);
    EXPECT_FALSE(run.Runner().Injured);
    EXPECT_FALSE(run.PlayerInjury().IsProtected());
}

// The runner's own trigger volume: running into a hazard injures it once.
TEST(Injury, RunningIntoAHazardInjuresThroughTheTriggerVolume) {
    InjuryGame run;
    // Moves the hazard onto the player's line, ahead of the start, so the hit comes from physics
    // and not from a direct call. The wait ends as soon as the injury shows, which is why input is
    // still blocked in the last check.
    run.Child("Hazard").GetTransform().SetPosition({0, 0.3f, 6});
    run.Input().OnPointerDown();
    run.game.RunUntil([&] { return run.Runner().Injured; }, 3.0f);
    EXPECT_TRUE(run.Runner().Injured);
    EXPECT_FALSE(run.Rival().Injured);
    EXPECT_FALSE(run.Input().CanMove);
}

// Hit just before the end of the path: the release half a second later must not set a runner
// that has reached the bus running again at the door.
TEST(Injury, ARunnerThatReachedTheBusIsNotReleasedAgain) {
    InjuryGame run;
    run.HitPlayer("Hazard");
    run.HitBot("Hazard");
    // Puts both runners at the end of their paths while the release is still pending. At 0.6 s it
    // has come due, and neither may be allowed to move by it.
    run.Runner().PathFollower->SetPercent(1.0);
    run.Rival().PathFollower->SetPercent(1.0);
    run.game.Seconds(0.6f);
    EXPECT_FALSE(run.Input().CanMove);
    EXPECT_FALSE(run.Rival().CanMove);
}

TEST(InjuryBot, AHitOnFootStumblesCoastsHalfASecondAndHealsToBotSpeeds) {
    InjuryGame run;
    IOBots& bot = run.Rival();
    // Nobody presses anything: once the level has started, the bot runs by itself.
    run.game.Seconds(2.5f);
    ASSERT_GE(bot.CurrentSpeed(), kBotTop);
    const int pops = run.Pops();
    const float shake = run.Shake();

    run.HitBot("Car");
    EXPECT_EQ(Count(run.game.Triggers, "stumble"), 1);
    EXPECT_TRUE(bot.Injured);
    EXPECT_TRUE(run.BotInjury().IsProtected());
    EXPECT_FALSE(bot.CanMove);
    EXPECT_EQ(bot.Max_Speed, kInjuredTop);
    EXPECT_EQ(bot.AccelerationRate, kInjuredRate);
    EXPECT_EQ(bot.PathFollower->GetFollowSpeed(), 0.0f);
    EXPECT_EQ(run.Car().GetComponent<ls::PathFollower>()->GetFollowSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(run.Sfx().Volume, 1.0f) << "no horn for a bot";
    EXPECT_EQ(run.Pops(), pops);
    EXPECT_EQ(run.Shake(), shake);

    // Mid-coast, 0.2 s after the hit: slower than before but not yet at rest, so the bot slows
    // gradually like the player does.
    run.game.Seconds(0.2f);
    const float coasting = bot.CurrentSpeed();
    EXPECT_LT(coasting, kBotTop);
    EXPECT_GT(coasting, 0.0f);
    // The flag is already false from the hit. At 0.55 s the injury's own release sets it true
    // without asking who else had cleared it.
    bot.CanMove = false; // a red light holds it meanwhile
    run.game.Seconds(0.35f);
    EXPECT_TRUE(bot.CanMove) << "the injury releases it anyway";
    run.game.Seconds(2.0f);
    EXPECT_LE(bot.CurrentSpeed(), kInjuredTop + 0.1f);

    // About 3.05 s after the hit, healing has run. The top speed must return to the bot's own
    // value, not the player's.
    run.game.Seconds(0.5f);
    EXPECT_FALSE(bot.Injured);
    EXPECT_EQ(bot.Max_Speed, kBotTop);
}

TEST(InjuryBot, APickUpTakenWhileInjuredKeepsTheInjuryAndTheNextHitSpawnsARagdoll) {
    InjuryGame run;
    IOBots& bot = run.Rival();
    run.HitBot("Hazard");
    // Given after the injury, so the bot is injured and carrying at once. A hit that found it
    // carrying and uninjured would just take the pick-up.
    auto& pickUp = bot.GetGameObject().AddComponent<FakePickUp>();
    bot.BotEquipedModifer = IOBots::Botmodifier::shoe;
    bot.ImodifiersInterface = &pickUp;

    run.game.Seconds(0.8f);
    run.HitBot("Car"); // protected
    EXPECT_TRUE(run.Bodies().empty());
    run.game.Seconds(2.4f); // past healing: the pick-up makes the heal do nothing
    EXPECT_TRUE(bot.Injured);

    // At 3.2 s protection is long over but the injury remains, and injury outranks the pick-up: a
    // body spawns and the shoes stay. The single stumble is from the first hit.
    run.HitBot("Car");
    EXPECT_EQ(run.Bodies().size(), 1u);
    EXPECT_EQ(bot.BotEquipedModifer, IOBots::Botmodifier::shoe) << "the pick-up is kept";
    EXPECT_EQ(Count(run.game.Triggers, "stumble"), 1);
}

TEST(InjuryBot, ABotCarryingAPickUpOnlyLosesIt) {
    InjuryGame run;
    IOBots& bot = run.Rival();
    auto& pickUp = bot.GetGameObject().AddComponent<FakePickUp>();
    // Equipped by hand while uninjured, so the hit has a pick-up to take. Without a stumble, block
    // or protection, the bot runs on as if on foot.
    bot.ModifierReferences.Skateboard->SetActive(true);
    bot.BotEquipedModifer = IOBots::Botmodifier::SkateBoard;
    bot.ImodifiersInterface = &pickUp;

    run.HitBot("Car");
    EXPECT_EQ(bot.BotEquipedModifer, IOBots::Botmodifier::None);
    EXPECT_FALSE(bot.Injured);
    EXPECT_FALSE(run.BotInjury().IsProtected());
    EXPECT_TRUE(bot.CanMove);
    EXPECT_EQ(Count(run.game.Triggers, "stumble"), 0);
    EXPECT_EQ(run.Car().GetComponent<ls::PathFollower>()->GetFollowSpeed(), 9.0f);
}

} // namespace
