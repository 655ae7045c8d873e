// Singleton<T>: one live manager per type, found afresh on every read, with a fallback object
// when none is active.
#include <gtest/gtest.h>

#include "core/singleton.hpp"
#include "platform/scene/world.hpp"

namespace BrindleSDK {
// Lives in a namespace so that the fallback's name can be checked to carry it, as in
// "Runtime_Singleton BrindleSDK.ProbeManager".
class ProbeManager : public Singleton<ProbeManager> {
    LS_OBJECT_INLINE(ProbeManager, Singleton<ProbeManager>, "BrindleSDK.ProbeManager")
};
} // namespace BrindleSDK

namespace {

using BrindleSDK::ProbeManager;

// A manager split into a reusable base and the game's class, in the global namespace.
class ProbeHud;
// The singleton is parameterised on the derived class, which is only declared at this point.
// Reading Instance through this base therefore gives a ProbeHud, not a ProbeHudBase.
class ProbeHudBase : public BrindleSDK::Singleton<ProbeHud> {
    LS_OBJECT_INLINE(ProbeHudBase, BrindleSDK::Singleton<ProbeHud>, "ProbeHudBase")
};
class ProbeHud : public ProbeHudBase {
    LS_OBJECT_INLINE(ProbeHud, ProbeHudBase, "ProbeHud")
public:
    // Exists on the derived class alone, so writing it through the base's Instance compiles only
    // if that read has the derived type.
    int Pops = 0;
};

// Every test gets a World of its own, so a fallback made in one test cannot be found in the next.
class SingletonTest : public ::testing::Test {
protected:
    ls::GameObject& Make(const std::string& name, ls::GameObject* parent = nullptr) {
        return world.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    // Instance takes no world argument, so a World has to be alive for it to search and to hold
    // the fallback.
    ls::World world;
};
using Singleton = SingletonTest;

TEST_F(Singleton, WithNoneActiveOneFallbackIsMadeAndNamedAfterTheFullName) {
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(world.Roots().size(), 1u);
    EXPECT_EQ(first->GetGameObject().GetName(), "Runtime_Singleton BrindleSDK.ProbeManager");
    EXPECT_TRUE(first->GetGameObject().IsKeptAcrossLoads());
    // The second read finds the fallback made by the first instead of making another, which is why
    // the root count stays at 1.
    EXPECT_EQ(ProbeManager::Instance().Get(), first);
    EXPECT_EQ(world.Roots().size(), 1u);

    // Through the base of a split manager: the concrete type, named without a namespace.
    ProbeHud* hud = ProbeHudBase::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetGameObject().GetName(), "Runtime_Singleton ProbeHud");
    ProbeHudBase::Instance()->Pops = 3;
    EXPECT_EQ(hud->Pops, 3);

    // Both fallbacks are kept across loads, so unloading leaves two roots: one for ProbeManager
    // and one for ProbeHud.
    world.UnloadScene();
    EXPECT_EQ(ProbeManager::Instance().Get(), first);
    EXPECT_EQ(world.Roots().size(), 2u);
}

TEST_F(Singleton, AManagerOnAnInactiveObjectIsNotFound) {
    ls::GameObject& off = Make("Managers");
    // Switched off before the component is added, so the manager is never active, not even for a
    // moment.
    off.SetActive(false);
    auto& asleep = off.AddComponent<ProbeManager>();
    ProbeManager* found = ProbeManager::Instance();
    EXPECT_NE(found, &asleep);
    EXPECT_EQ(found->GetGameObject().GetName(), "Runtime_Singleton BrindleSDK.ProbeManager");
    EXPECT_EQ(world.Roots().size(), 2u);
}

TEST_F(Singleton, AManagerUnderAParentMovesToTheRootKeepingItsPlacement) {
    ls::GameObject& holder = Make("Holder");
    // The holder is moved and turned so that its transform matters. If the move to the root kept
    // local values, the manager would land at (0, 0, 2) facing the wrong way, and the checks below
    // would fail.
    holder.GetTransform().SetPosition({3, 0, 0});
    holder.GetTransform().SetEulerAngles({0, 90, 0});
    ls::GameObject& go = Make("Manager", &holder);
    go.GetTransform().SetLocalPosition({0, 0, 2});
    const glm::vec3 position = go.GetTransform().GetPosition();
    const glm::vec3 forward = go.GetTransform().Forward();

    // Adding the component does the move at once; no frame has to run.
    auto& manager = go.AddComponent<ProbeManager>();
    EXPECT_EQ(go.GetTransform().GetParent(), nullptr);
    EXPECT_LT(glm::length(go.GetTransform().GetPosition() - position), 1e-5f);
    EXPECT_LT(glm::length(go.GetTransform().Forward() - forward), 1e-5f);
    EXPECT_TRUE(go.IsKeptAcrossLoads());

    ls::Ref<ls::GameObject> holderRef(holder);
    // The holder is destroyed with the scene. The manager outlives it because it is no longer its
    // child and is marked as kept.
    world.UnloadScene();
    EXPECT_FALSE(holderRef);
    EXPECT_EQ(ProbeManager::Instance().Get(), &manager);
}

TEST_F(Singleton, ASecondCopyIsNeitherRecordedNorDestroyed) {
    ls::GameObject& p1 = Make("P1");
    ls::GameObject& p2 = Make("P2");
    ls::GameObject& first = Make("First", &p1);
    ls::GameObject& second = Make("Second", &p2);
    // The order of these two calls decides which copy is recorded: the first one added.
    auto& a = first.AddComponent<ProbeManager>();
    auto& b = second.AddComponent<ProbeManager>();

    EXPECT_EQ(first.GetTransform().GetParent(), nullptr); // recorded: moved and kept
    EXPECT_TRUE(first.IsKeptAcrossLoads());
    EXPECT_EQ(second.GetTransform().GetParent(), &p2.GetTransform()); // left alone
    EXPECT_FALSE(second.IsKeptAcrossLoads());

    // A read returns the first active copy in scene order, not the recorded one: Second, under
    // P2, now comes before First at the end of the roots.
    EXPECT_EQ(ProbeManager::Instance().Get(), &b);
    // P1, P2 and First. No fallback was made, since a read finds an active copy.
    EXPECT_EQ(world.Roots().size(), 3u);
    // Switching off the parent makes the copy under it inactive too, so the search passes it over
    // and reaches First.
    p2.SetActive(false);
    EXPECT_EQ(ProbeManager::Instance().Get(), &a);
}

TEST_F(Singleton, EveryReadSearchesAfresh) {
    ProbeManager* fallback = ProbeManager::Instance();
    ls::GameObject& later = Make("Later");
    auto& placed = later.AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance().Get(), fallback); // the fallback is earlier in scene order

    world.Destroy(fallback->GetGameObject());
    EXPECT_EQ(ProbeManager::Instance().Get(), fallback); // alive until the end of the frame
    // Destroy takes effect at the end of a frame, so a step is needed before the read moves on to
    // the placed manager. DestroyImmediate below needs none.
    world.Step(0.02f);
    EXPECT_EQ(ProbeManager::Instance().Get(), &placed);

    world.DestroyImmediate(later);
    ProbeManager* fresh = ProbeManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetGameObject().GetName(), "Runtime_Singleton BrindleSDK.ProbeManager");
}

TEST(SingletonWorlds, AManagerOfAWorldThatIsGoneReadsEmptyAndTheNextWorldGetsItsOwn) {
    // Held by pointer so that the world can be ended in the middle of the test, leaving a stretch
    // with no World alive.
    auto w1 = std::make_unique<ls::World>();
    ls::Ref<ProbeManager> old(ProbeManager::Instance());
    ASSERT_TRUE(old);
    w1.reset();
    EXPECT_FALSE(old);

    ls::LogCapture log;
    // The error below is expected, so the console is muted around the read. The capture still
    // counts it.
    ls::Log::SetConsoleEnabled(false);
    ls::Ref<ProbeManager> none = ProbeManager::Instance(); // no World at all
    ls::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(none);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "BrindleSDK.ProbeManager.Instance: no World"), 1);
    // An empty reference throws when it is used. This is another read without a World, so it stays
    // after the count of exactly one error.
    EXPECT_THROW(ProbeManager::Instance()->GetName(), ls::MissingReference);

    ls::World w2;
    ProbeManager* fresh = ProbeManager::Instance();
    ASSERT_NE(fresh, nullptr);
    // The new manager belongs to the second world: nothing remembered from the first one is handed
    // out.
    EXPECT_EQ(&fresh->GetWorld(), &w2);
}

TEST_F(Singleton, LogsFlagIsOffUntilSet) {
    ProbeManager* m = ProbeManager::Instance();
    EXPECT_FALSE(m->IsSingletonLogsEnabled());
    m->SetIsSingletonLogsEnabled(true);
    EXPECT_TRUE(m->IsSingletonLogsEnabled());
}

} // namespace
