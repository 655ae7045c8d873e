// Animator: a controller authored in content, triggers and bools by name, "any state"
// transitions, timed states, the state and time the renderer reads, and the trace recorder.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.hpp"
#include "platform/content/content.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"

namespace ls {
// Declared by hand because the test includes no header for it, so a changed signature shows up
// only when linking.
void RegisterAnimTypes();
}

namespace {

// A runner's states, close to what the figures use.
const char* RunnerController = R"({"type": "AnimatorController", "name": "Runner", "fields": {
    "Default": "idle",
    "States": [{"Name": "idle"}, {"Name": "run"}, {"Name": "walk"},
               {"Name": "stumble", "Length": 0.5}, {"Name": "defeat"}],
    "Transitions": [
        {"From": "Any", "Trigger": "defeat", "To": "defeat"},
        {"From": "Any", "Trigger": "stumble", "To": "stumble"},
        {"From": "idle", "Trigger": "run", "To": "run"},
        {"From": "run", "Trigger": "idle", "To": "idle"},
        {"From": "idle", "Bool": "run", "When": true, "To": "walk"},
        {"From": "walk", "Bool": "run", "When": false, "To": "idle"},
        {"From": "stumble", "To": "run"}]}})";

// Holds strings of its own, since the recorder is handed string views that need not outlive the
// call.
struct Recorded {
    std::string Object, Kind, Name;
    bool Value;
    // Compares all four fields, which lets a whole vector of records be checked with one
    // EXPECT_EQ.
    friend bool operator==(const Recorded&, const Recorded&) = default;
};

// Builds one figure the way content does: the Runner controller goes in as an asset, the template
// names it, and the instance carries the animator under test. The world owns that animator, so the
// raw pointer is good only as long as the world.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the JSON below names its types, AnimatorController and Animator, as
        // strings.
        ls::RegisterAnimTypes();
        ASSERT_TRUE(library.AddAssets(nlohmann::json::parse(RunnerController), "anim/runner.json"));
        ASSERT_TRUE(library.AddTemplate("figure", nlohmann::json::parse(R"({"name": "Figure",
            "components": [{"type": "Animator", "Controller": {"asset": "Runner"}}]})"),
                                        "templates/figure.json"));
        // The assets are in the world before the template that refers to Runner is instantiated.
        ASSERT_TRUE(library.LoadAssets(world));
        ls::GameObject* figure = ls::Instantiate(world, *library.FindTemplate("figure"));
        ASSERT_NE(figure, nullptr);
        animator = figure->GetComponent<ls::Animator>();
        ASSERT_NE(animator, nullptr);
        // The recorder is static and hears every animator, not just this one. It is set after the
        // figure exists, so the list starts with the test's own calls.
        ls::Animator::SetRecorder([this](const ls::Animator& a, std::string_view kind,
                                         std::string_view name, bool value) {
            recorded.push_back(
                {std::string(a.GetName()), std::string(kind), std::string(name), value});
        });
    }
    // The recorder captures this fixture and would outlive it. googletest runs TearDown even when
    // SetUp failed half way, so the static never keeps a dead pointer.
    void TearDown() override { ls::Animator::SetRecorder(nullptr); }

    ls::ContentLibrary library;
    ls::World world;
    ls::Animator* animator = nullptr;
    std::vector<Recorded> recorded;
};

TEST_F(AnimatorTest, TriggersLeadFromStateToStateAndAnyStateFromEverywhere) {
    EXPECT_EQ(animator->CurrentState(), "idle");
    struct Step {
        const char* Trigger;
        const char* Expected;
    };
    // The rows build on one another: each trigger is fired in the state the row before left
    // behind. Row three also proves that row two's "run" was dropped, for a trigger kept waiting
    // would lead from idle straight back to run.
    const Step steps[] = {
        {"run", "run"},       // idle -> run
        {"run", "run"},       // run has no "run" transition: dropped, stays
        {"idle", "idle"},     // run -> idle
        {"idle", "idle"},     // nowhere to go from idle
        {"defeat", "defeat"}, // any state
        {"run", "defeat"},    // defeat leads nowhere but by "any"
        {"nonsense", "defeat"},
    };
    // No frame is stepped here, so each transition has to happen inside SetTrigger itself.
    for (const Step& s : steps) {
        animator->SetTrigger(s.Trigger);
        EXPECT_EQ(animator->CurrentState(), s.Expected) << "after " << s.Trigger;
    }
}

TEST_F(AnimatorTest, StateTimeRunsOnGameTimeAndTimedStatesMoveOn) {
    animator->SetTrigger("run");
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_NEAR(animator->StateTime(), 0.2f, 1e-5f);
    // A trigger from "any" into the state already playing restarts it.
    animator->SetTrigger("stumble");
    // Stumble is reached from run through the "Any" transition, as run has none of its own to it.
    EXPECT_EQ(animator->CurrentState(), "stumble");
    world.Step(0.2f);
    animator->SetTrigger("stumble");
    // Exactly zero, with no step in between: the restart drops the 0.2 s already played at once.
    EXPECT_EQ(animator->StateTime(), 0.0f);
    world.Step(0.25f);
    // 0.25 s into a state of Length 0.5 gives 0.5. Had the second trigger not restarted it, 0.45 s
    // would give 0.9.
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-5f);
    world.Step(0.25f); // stumble's 0.5 s are up: back to running
    // One more frame, so the check does not depend on whether the state moves on in the step that
    // fills its length or in the next.
    world.Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "run");
    // Paused, nothing moves on.
    world.Time().TimeScale = 0;
    float time = animator->StateTime();
    world.Step(0.25f);
    // Compared exactly, because a time scale of zero must add nothing at all, not merely little.
    EXPECT_EQ(animator->StateTime(), time);
}

TEST_F(AnimatorTest, BoolsTakeTheirTransitionsAtOnceAndReadBack) {
    EXPECT_FALSE(animator->GetBool("run")); // never set
    animator->SetBool("run", true);
    EXPECT_TRUE(animator->GetBool("run"));
    EXPECT_EQ(animator->CurrentState(), "walk");
    animator->SetBool("run", false);
    // Clearing the bool takes the "When": false transition out of walk, again without a step.
    EXPECT_EQ(animator->CurrentState(), "idle");
    // A bool set while no transition waits on it still counts later.
    animator->SetTrigger("run");
    animator->SetBool("run", true);
    // Run has no transition on the bool, so the value is stored and the state stays.
    EXPECT_EQ(animator->CurrentState(), "run");
    animator->SetTrigger("idle"); // back in idle with run already true: straight on to walk
    // One call takes two transitions, run to idle by the trigger and idle to walk by the stored
    // bool, so entering a state has to look at the bools again.
    EXPECT_EQ(animator->CurrentState(), "walk");
}

TEST_F(AnimatorTest, EveryTriggerAndBoolIsRecordedForTheTraceControllerOrNot) {
    animator->SetTrigger("run");
    animator->SetTrigger("nonsense"); // leads nowhere, still recorded
    animator->SetBool("run", true);
    animator->ResetTrigger("run");
    // This animator never gets a controller: its state stays an empty name, yet it keeps its bools
    // and reports to the same static recorder.
    auto& bare = world.CreateGameObject("walker").AddComponent<ls::Animator>();
    bare.SetBool("run", true);
    bare.SetTrigger("idle");
    EXPECT_EQ(bare.CurrentState(), "");
    EXPECT_TRUE(bare.GetBool("run"));
    // In order of the calls, with the owner's name first. Setting a trigger is recorded with true
    // and resetting one with false.
    const std::vector<Recorded> expected = {
        {"Figure", "trigger", "run", true}, {"Figure", "trigger", "nonsense", true},
        {"Figure", "bool", "run", true},    {"Figure", "resettrigger", "run", false},
        {"walker", "bool", "run", true},    {"walker", "trigger", "idle", true},
    };
    EXPECT_EQ(recorded, expected);
}

// Uses no fixture, as it needs a controller of its own with faults in it.
TEST(AnimatorControllerContent, NamesOfUnknownStatesAreReportedAndLeftOut) {
    ls::RegisterAnimTypes();
    ls::ContentLibrary library;
    ASSERT_TRUE(library.AddAssets(nlohmann::json::parse(R"({"type": "AnimatorController",
        "name": "Broken", "fields": {"Default": "sleep",
        "States": [{"Name": "idle"}, {"Name": "run"}],
        "Transitions": [{"From": "idle", "Trigger": "go", "To": "fly"},
                        {"From": "walk", "Trigger": "go", "To": "run"},
                        {"From": "idle", "To": "run"},
                        {"From": "idle", "Trigger": "go", "To": "run"}]}})"),
                                  "anim/broken.json"));
    ls::World world;
    // Has to exist before LoadAssets, which is where the faults are logged.
    ls::LogCapture log;
    ASSERT_TRUE(library.LoadAssets(world));
    auto* controller = world.Assets().Find<ls::AnimatorController>("Broken");
    ASSERT_NE(controller, nullptr);
    // The four are the default "sleep", the target "fly", the source "walk", and the idle to run
    // transition that has neither trigger nor bool while idle has no Length to run out.
    EXPECT_EQ(controller->Problems().size(), 4u);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "Broken"), 4);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "\"fly\""), 1);
    EXPECT_EQ(controller->Links().size(), 1u); // only the sound transition is kept
    auto& animator = world.CreateGameObject("figure").AddComponent<ls::Animator>();
    // Assigned after the component was added, and the next line already reads its state without a
    // step.
    animator.Controller = controller;
    EXPECT_EQ(animator.CurrentState(), "idle"); // the unknown default falls back to the first
    animator.SetTrigger("go");
    EXPECT_EQ(animator.CurrentState(), "run");
}

} // namespace
