// The lifecycle order: loading a scene, making objects during a frame, activation, destruction
// and objects kept across scene loads.
#include "platform/scene/world.hpp"
#include "scene_fixture.hpp"

namespace {

using namespace scene_test;
using Strings = std::vector<std::string>;
using Lifecycle = SceneTest;

// Overrides no callback and so writes nothing to the journal; it only gives a search something to
// find. It sits on B1, the last object made under Level.
class Marker : public ls::Component {
    LS_OBJECT_INLINE(Marker, ls::Component, "SceneTestMarker")
};

// CreateUnderConstruction holds back every callback beneath Level until FinishConstruction, which
// then walks the tree parent first. Each component gets its Awake and OnEnable as a pair before
// the next one wakes, so A1 is already enabled when A2 awakes.
TEST_F(Lifecycle, SceneLoadAwakesAndEnablesEverythingBeforeAnyStart) {
    ls::GameObject& level = world.CreateUnderConstruction("Level");
    ls::GameObject& a = Make("A", &level);
    // Two recorders on one object need labels of their own; by default both would write the
    // object's name and their lines could not be told apart.
    auto& a1 = a.AddComponent<Recorder>("A1");
    a.AddComponent<Recorder>("A2");
    ls::GameObject& b = Make("B", &level);
    b.AddComponent<Recorder>();
    ls::GameObject& b1 = Make("B1", &b);
    b1.AddComponent<Recorder>();
    b1.AddComponent<Marker>();
    Make("C").AddComponent<Recorder>(); // a root made outside the load wakes at once

    // The very first Awake already finds the last object of the scene.
    bool markerFoundInFirstAwake = false;
    // Must be set before FinishConstruction, since A1's Awake runs inside that call. B1 has not
    // woken at this point, so the search has to go by active state and not by whether Awake has
    // run.
    a1.OnAwake = [&](Recorder& r) {
        markerFoundInFirstAwake = r.GetWorld().FindFirstActive<Marker>() != nullptr;
    };
    EXPECT_EQ(Lines(), (Strings{"C:Awake", "C:OnEnable"})); // nothing of the level runs yet
    Journal().clear();

    world.FinishConstruction(level);
    EXPECT_EQ(Lines(), (Strings{"A1:Awake", "A1:OnEnable", "A2:Awake", "A2:OnEnable", "B:Awake",
                                "B:OnEnable", "B1:Awake", "B1:OnEnable"}));
    EXPECT_TRUE(markerFoundInFirstAwake);

    Journal().clear();
    Frame();
    // Each phase finishes for all components before the next begins, and within a phase they run
    // in creation order. C woke first but was made last, so it comes last here.
    EXPECT_EQ(Lines(),
              (Strings{"A1:Start", "A2:Start", "B:Start", "B1:Start", "C:Start", "A1:Update",
                       "A2:Update", "B:Update", "B1:Update", "C:Update", "A1:LateUpdate",
                       "A2:LateUpdate", "B:LateUpdate", "B1:LateUpdate", "C:LateUpdate"}));
    Journal().clear();
    Frame();
    EXPECT_TRUE(Lines({":Awake", ":OnEnable", ":Start"}).empty()); // each runs once
}

TEST_F(Lifecycle, ObjectMadeInStartWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& spawner = Make("Spawner").AddComponent<Recorder>();
    // The action hangs on Start because AddComponent on an active object runs Awake before it
    // returns, too early for an OnAwake set afterwards.
    spawner.OnStart = [&](Recorder&) {
        Make("Spawned").AddComponent<Recorder>();
        Note("spawned");
    };
    Journal().clear();

    Frame();
    // "spawned" after Spawned:OnEnable shows that both callbacks ran inside AddComponent. The new
    // component gets neither Start nor Update in the frame that made it; the next frame starts it
    // before any Update.
    EXPECT_EQ(Lines(), (Strings{"Spawner:Start", "Spawned:Awake", "Spawned:OnEnable", "spawned",
                                "Spawner:Update", "Spawner:LateUpdate"}));
    Journal().clear();
    Frame();
    EXPECT_EQ(Lines(), (Strings{"Spawned:Start", "Spawner:Update", "Spawned:Update",
                                "Spawner:LateUpdate", "Spawned:LateUpdate"}));
}

TEST_F(Lifecycle, SetActiveOnAParentReachesItsActiveDescendants) {
    ls::GameObject& parent = Make("P");
    parent.AddComponent<Recorder>();
    ls::GameObject& child = Make("C", &parent);
    child.AddComponent<Recorder>();
    ls::GameObject& grandchild = Make("G", &child);
    grandchild.AddComponent<Recorder>();
    ls::GameObject& off = Make("Off", &parent);
    off.SetActive(false);
    off.AddComponent<Recorder>(); // added while inactive: no Awake yet
    // This recorder is switched off on its own, so toggling P calls nothing on it, and no D line
    // appears in either list below.
    Make("D", &parent).AddComponent<Recorder>().SetEnabled(false);
    EXPECT_EQ(At("Off:Awake"), -1);
    Journal().clear();

    parent.SetActive(false);
    EXPECT_EQ(Lines(), (Strings{"P:OnDisable", "C:OnDisable", "G:OnDisable"}));
    // ActiveSelf is the object's own flag, which the parent's change leaves alone;
    // ActiveInHierarchy also needs every ancestor to be active.
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    Journal().clear();

    off.SetActive(true); // its parent is still inactive
    EXPECT_TRUE(Journal().empty());
    parent.SetActive(true);
    // P, C and G woke when they were made and now only get OnEnable. Off has never been active in
    // the hierarchy, so its Awake comes first.
    EXPECT_EQ(Lines(),
              (Strings{"P:OnEnable", "C:OnEnable", "G:OnEnable", "Off:Awake", "Off:OnEnable"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesWhenFirstActivated) {
    ls::GameObject& late = Make("Late");
    // Has to come before AddComponent: on an active object the recorder would wake at once and the
    // journal would not stay empty.
    late.SetActive(false);
    auto& recorder = late.AddComponent<Recorder>();
    Frame(2);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(recorder.HasStarted());
    EXPECT_EQ(world.FindFirstActive<Recorder>(), nullptr);

    late.SetActive(true);
    EXPECT_EQ(Lines(), (Strings{"Late:Awake", "Late:OnEnable"}));
    EXPECT_EQ(world.FindFirstActive<Recorder>(), &recorder);
    Journal().clear();
    Frame();
    EXPECT_EQ(Lines({":Start", ":Update"}), (Strings{"Late:Start", "Late:Update"}));

    late.SetActive(false);
    late.SetActive(true);
    EXPECT_EQ(Lines({":Awake", ":OnEnable", ":OnDisable"}),
              (Strings{"Late:OnDisable", "Late:OnEnable"})); // Awake only the first time
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
    world.AddSystem<RenderProbe>();
    ls::GameObject& doomed = Make("Doomed");
    doomed.AddComponent<Recorder>();
    ls::GameObject& child = Make("Child", &doomed);
    // Refs read empty once their target is destroyed, so they can be tested after the frame, when
    // a plain reference would dangle.
    ls::Ref<Recorder> childRecorder(child.AddComponent<Recorder>());
    ls::Ref<ls::GameObject> doomedRef(doomed);
    auto& killer = Make("Killer").AddComponent<Recorder>();
    bool aliveAfterCall = false;
    killer.OnUpdate = [&](Recorder& r) {
        // Limits the call to the second frame, the one whose journal is checked. In the third,
        // doomedRef is already empty and must not be dereferenced.
        if (r.GetWorld().FrameCount() != 2) return;
        r.GetWorld().Destroy(*doomedRef);
        r.GetWorld().Destroy(*doomedRef); // twice is harmless
        // Taken inside the callback, since by the time Frame returns the objects are gone. The
        // child still being found by path shows that Destroy only marks.
        aliveAfterCall = doomedRef && childRecorder && doomedRef->IsMarkedForDestroy() &&
                         r.GetWorld().FindByPath("Doomed/Child") != nullptr;
    };
    Frame();
    Journal().clear();

    Frame();
    EXPECT_TRUE(aliveAfterCall);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(childRecorder);
    // The doomed objects finish the frame; removal comes after rendering, OnDisable first.
    EXPECT_EQ(Lines(),
              (Strings{"Doomed:Update", "Child:Update", "Killer:Update", "Doomed:LateUpdate",
                       "Child:LateUpdate", "Killer:LateUpdate", "render", "Doomed:OnDisable",
                       "Child:OnDisable", "Doomed:OnDestroy", "Child:OnDestroy"}));
    Journal().clear();
    Frame();
    EXPECT_EQ(Lines({":Update"}), (Strings{"Killer:Update"}));
}

TEST_F(Lifecycle, DestroyImmediateRemovesAtOnce) {
    ls::GameObject& parent = Make("P");
    parent.AddComponent<Recorder>();
    ls::GameObject& child = Make("C", &parent);
    child.AddComponent<Recorder>();
    ls::GameObject& sleeper = Make("S", &parent);
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>();
    ls::Ref<ls::GameObject> parentRef(parent), childRef(child), sleeperRef(sleeper);
    Journal().clear();

    world.DestroyImmediate(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(sleeperRef);
    // The sleeper never woke, so it gets no OnDestroy either.
    EXPECT_EQ(Lines(), (Strings{"P:OnDisable", "C:OnDisable", "P:OnDestroy", "C:OnDestroy"}));
    EXPECT_TRUE(world.Roots().empty());
    Frame(); // nothing left to run
    // The journal was not cleared after the destruction, so still four lines means the frame added
    // none.
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(Lifecycle, DestroyImmediateDuringUpdateSkipsTheVictimAndTheFrameGoesOn) {
    auto& first = Make("First").AddComponent<Recorder>();
    // Made between First and Last, so its turn in Update comes after the callback that destroys
    // it.
    ls::Ref<Recorder> victim(Make("Victim").AddComponent<Recorder>());
    Make("Last").AddComponent<Recorder>();
    first.OnUpdate = [&](Recorder& r) {
        if (victim) r.GetWorld().DestroyImmediate(victim->GetGameObject());
    };
    Frame();
    // Victim:OnDestroy falls between the two updates because DestroyImmediate runs it inside
    // First's callback. Its OnDisable is left out by the filter.
    EXPECT_EQ(Lines({":Update", ":OnDestroy"}),
              (Strings{"First:Update", "Victim:OnDestroy", "Last:Update"}));
    EXPECT_EQ(Lines({":LateUpdate"}), (Strings{"First:LateUpdate", "Last:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    ls::GameObject& host = Make("Host");
    ls::Ref<Recorder> a(host.AddComponent<Recorder>("A"));
    ls::Ref<Recorder> b(host.AddComponent<Recorder>("B"));
    Frame();
    Journal().clear();

    // Called between frames, so the mark is in place before the next one begins: A gets no Update
    // in it, only its removal at the end.
    world.Destroy(*a);
    EXPECT_TRUE(a); // alive until the end of the frame, but no longer found
    EXPECT_EQ(host.GetComponent<Recorder>(), b.Get());
    EXPECT_EQ(world.FindFirstActive<Recorder>(), b.Get());
    Frame();
    EXPECT_FALSE(a);
    EXPECT_EQ(Lines({":Update", ":OnDisable", ":OnDestroy"}),
              (Strings{"B:Update", "A:OnDisable", "A:OnDestroy"}));

    world.DestroyImmediate(*b);
    EXPECT_FALSE(b);
    EXPECT_EQ(host.Components().size(), 1u); // the Transform
    EXPECT_EQ(world.FindFirstActive<Recorder>(), nullptr);
}

TEST_F(Lifecycle, UnloadSceneKeepsObjectsMarkedToSurvive) {
    ls::GameObject& manager = Make("Manager");
    manager.AddComponent<Recorder>();
    // Only the root is marked; Tool survives because it is Manager's child.
    manager.KeepAcrossLoads();
    ls::GameObject& tool = Make("Tool", &manager);
    tool.AddComponent<Recorder>();
    ls::GameObject& level = Make("Level");
    level.AddComponent<Recorder>();
    ls::GameObject& prop = Make("Prop", &level);
    prop.AddComponent<Recorder>();
    ls::Ref<ls::GameObject> managerRef(manager), toolRef(tool), levelRef(level), propRef(prop);
    Frame();
    Journal().clear();

    world.UnloadScene();
    EXPECT_TRUE(managerRef);
    EXPECT_TRUE(toolRef);
    EXPECT_FALSE(levelRef);
    EXPECT_FALSE(propRef);
    // The unload does its work within the call, with no frame needed. Every OnDisable comes before
    // the first OnDestroy, parent before child in both passes.
    EXPECT_EQ(Lines(),
              (Strings{"Level:OnDisable", "Prop:OnDisable", "Level:OnDestroy", "Prop:OnDestroy"}));
    EXPECT_EQ(world.Roots(), (std::vector<ls::GameObject*>{&manager}));
    Journal().clear();
    Frame();
    EXPECT_EQ(Lines({":Update"}), (Strings{"Manager:Update", "Tool:Update"}));
}

} // namespace
