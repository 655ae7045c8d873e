// The frame visits only components whose class has work in a phase, in creation order, and
// changes made during a phase take effect as they always have: a component disabled before its
// turn is skipped, one enabled before its turn runs, none runs twice.
#include "scene_fixture.hpp"

namespace {

using namespace scene_test;
using Strings = std::vector<std::string>;
using HookLists = SceneTest;

class Quiet : public ls::Component {
    LS_OBJECT_INLINE(Quiet, ls::Component, "HookTestQuiet")
};

class PrivateUpdate : public ls::Component {
    LS_OBJECT(PrivateUpdate, ls::Component, "HookTestPrivateUpdate")
    void Update() override { Note(std::string(GetName()) + ":Update"); }
};
// Built out of line, as the game's types are in their register files; the others inline.
LS_DEFINE_OBJECT(PrivateUpdate)

class InheritsUpdate : public PrivateUpdate {
    LS_OBJECT_INLINE(InheritsUpdate, PrivateUpdate, "HookTestInheritsUpdate")
};

// A subclass that declares no type of its own reads as its base's type.
class Untyped : public Quiet {
public:
    void LateUpdate() override { Note(std::string(GetName()) + ":LateUpdate"); }
};

TEST_F(HookLists, AClassOnlyGetsTheHooksItOverrides) {
    EXPECT_EQ(Quiet::StaticType().Hooks, 0);
    EXPECT_EQ(PrivateUpdate::StaticType().Hooks, ls::ComponentHook::Update);
    EXPECT_EQ(InheritsUpdate::StaticType().Hooks, ls::ComponentHook::Update);
    EXPECT_EQ(Recorder::StaticType().Hooks,
              ls::ComponentHook::All & ~ls::ComponentHook::FixedUpdate);

    Make("P").AddComponent<PrivateUpdate>();
    Make("I").AddComponent<InheritsUpdate>();
    Make("U").AddComponent<Untyped>();
    auto& quiet = Make("Q").AddComponent<Quiet>();
    Frame();
    EXPECT_EQ(Lines(), (Strings{"P:Update", "I:Update", "U:LateUpdate"}));
    EXPECT_TRUE(quiet.HasStarted()); // a component without a Start still starts
}

TEST_F(HookLists, ChangesDuringUpdateTakeEffectInTurn) {
    std::vector<Recorder*> r;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        r.push_back(&Make(name).AddComponent<Recorder>());
    Frame();
    r[1]->SetEnabled(false);
    r[3]->SetEnabled(false);
    Frame();
    Journal().clear();

    r[2]->OnUpdate = [&](Recorder&) {
        r[0]->SetEnabled(false); // A already ran: it does not run again when enabled
        r[0]->SetEnabled(true);
        r[1]->SetEnabled(true); // B was created before C: its turn has passed
        r[3]->SetEnabled(true); // D's turn is still to come
        r[4]->SetEnabled(false);
        world.DestroyImmediate(r[5]->GetGameObject());
        Make("G").AddComponent<Recorder>(); // new: starts next frame
    };
    Frame();
    EXPECT_EQ(Lines({":Update"}), (Strings{"A:Update", "C:Update", "D:Update"}));
    Journal().clear();
    r[2]->OnUpdate = nullptr;
    Frame();
    EXPECT_EQ(Lines({":Start", ":Update"}),
              (Strings{"G:Start", "A:Update", "B:Update", "C:Update", "D:Update", "G:Update"}));
}

TEST_F(HookLists, UpdateOrderIsCreationOrderWhateverTheHierarchy) {
    ls::GameObject& parent = Make("Parent");
    ls::GameObject& other = Make("Other");
    other.AddComponent<Recorder>();
    Make("Child", &parent).AddComponent<Recorder>();
    parent.AddComponent<Recorder>();
    other.GetTransform().SetParent(&parent.GetTransform());
    Frame();
    Journal().clear();
    Frame();
    EXPECT_EQ(Lines({":Update"}), (Strings{"Other:Update", "Child:Update", "Parent:Update"}));
}

} // namespace
