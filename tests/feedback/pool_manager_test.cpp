// The object pool: pre-baked holders, hand-out at a position, the return after DequeueDelay on
// unscaled time, and the refusal (with its error) when a kind has no idle copy.
#include <gtest/gtest.h>

#include "feedback/pool_manager.hpp"
#include "feedback_world.hpp"
#include "platform/scene/time.hpp"

namespace {

using feedbacktest::FeedbackWorld;
using lstest::GameContent;

// Handed to LogCapture::Count as the text to look for. The two literals join into one string, odd
// spelling and spacing included, so tidying it here alone would make the counts miss.
constexpr const char* Exhausted = "[PoolManager]=>  No More Prefabs Available Decrese delay Time "
                                  "or Increase Initially instantiated prefabs ";

// The prefab is looked up by its template name in the game content, so a test needs to give only a
// kind and a number of copies unless it wants another look.
Item MakeItem(ePoolType key, int count, const char* prefab = "change_puff") {
    return {key, count, ls::TemplateRef{GameContent().FindTemplate(prefab)}};
}

class Pool : public ::testing::Test {
protected:
    // A pool manager pre-baked in this World, its holders started.
    PoolManager& Make(std::vector<Item> items, float delay = 0.5f) {
        ls::GameObject& go = game.world->CreateGameObject("PoolManager");
        pool = &go.AddComponent<PoolManager>();
        // Items has to be filled before PreBake, which makes one holder per entry. The frame
        // stepped afterwards lets the holders run their start.
        pool->Items = std::move(items);
        pool->DequeueDelay = delay;
        pool->PreBake();
        game.Frames(1);
        return *pool;
    }
    // The index follows the order of the items given to Make, and at() throws past the end. Don't
    // keep the reference across PreBake or Clear, since both remove the listed holders.
    Holders& HolderAt(size_t i) { return *pool->HoldersInfo.at(i).HolderScript; }
    // Lists direct children only, in sibling order, so comparing the result checks order as well
    // as names.
    std::vector<std::string> ChildNames(const ls::GameObject& go) {
        std::vector<std::string> names;
        for (const ls::Transform* c : go.GetTransform().Children())
            names.emplace_back(c->GetGameObject().GetName());
        return names;
    }

    FeedbackWorld game;
    // Not owned, and null until Make has run, so HolderAt may only be called after Make.
    PoolManager* pool = nullptr;
};

TEST_F(Pool, PreBakeMakesOneNamedHolderPerItemWithIdleCopies) {
    PoolManager& manager =
        Make({MakeItem(ePoolType::ChangePuff, 3), MakeItem(ePoolType::LeftFoot, 0)});
    ASSERT_EQ(manager.HoldersInfo.size(), 2u);
    Holders& puffs = HolderAt(0);
    EXPECT_EQ(puffs.GetGameObject().GetName(), "ChangePuff Holder");
    EXPECT_EQ(puffs.Key, ePoolType::ChangePuff);
    EXPECT_EQ(puffs.Holder.Get(), &puffs.GetGameObject());
    EXPECT_EQ(manager.HoldersInfo[0].Holder.Get(), &puffs.GetGameObject());
    EXPECT_EQ(puffs.GetTransform().GetParent(), &manager.GetTransform());
    EXPECT_EQ(ChildNames(puffs.GetGameObject()), (std::vector<std::string>{"P_1", "P_2", "P_3"}));
    for (const ls::Transform* copy : puffs.GetTransform().Children()) {
        EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
        EXPECT_EQ(copy->GetPosition(), glm::vec3(0.0f));
    }
    // Stacked once, though both the bake and the holder's start collect them.
    EXPECT_EQ(puffs.AvailableItems.size(), 3u);
    EXPECT_EQ(HolderAt(1).GetGameObject().GetName(), "LeftFoot Holder");
    EXPECT_TRUE(HolderAt(1).GetTransform().Children().empty());

    // Baking again replaces the listed holders and leaves the designer's own objects alone.
    game.world->CreateGameObject("Notes", &manager.GetTransform());
    manager.PreBake();
    // Notes was created after the first two holders yet now comes first: the old holders went at
    // once, without a frame passing, and the new ones were appended behind it.
    EXPECT_EQ(ChildNames(manager.GetGameObject()),
              (std::vector<std::string>{"Notes", "ChangePuff Holder", "LeftFoot Holder"}));
    manager.Clear();
    EXPECT_TRUE(manager.HoldersInfo.empty());
    EXPECT_EQ(ChildNames(manager.GetGameObject()), std::vector<std::string>{"Notes"});
}

TEST_F(Pool, HandsOutTheNewestCopyAndTakesItBackAfterTheDelayEvenWhilePaused) {
    PoolManager& manager = Make({MakeItem(ePoolType::ChangePuff, 2)});
    Holders& holder = HolderAt(0);
    int pre = 0, post = 0;
    // The first callback has run by the time PoolItem returns; the second waits until the copy
    // goes back.
    ls::Ref<ls::GameObject> copy = manager.PoolItem(
        ePoolType::ChangePuff, {1, 2, 3}, [&] { ++pre; }, [&] { ++post; });
    ASSERT_TRUE(copy);
    // Copies are stacked in the order P_1, P_2 and taken from the back, so the last one baked goes
    // out first.
    EXPECT_EQ(copy->GetName(), "P_2");
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(holder.PooledItems.size(), 1u);
    EXPECT_EQ(holder.AvailableItems.size(), 1u);
    copy->GetTransform().SetEulerAngles({0, 90, 0}); // as the footprints turn theirs

    // With scaled time frozen, only unscaled time can bring the copy back. At 0.4 s it is still
    // out; at 0.4 + 0.15 = 0.55 s the 0.5 s delay has passed.
    game.world->Time().TimeScale = 0;
    game.Seconds(0.4f);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(post, 0);
    game.Seconds(0.15f);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(0.0f));
    // The return resets the position but not the rotation, so whoever takes this copy next must
    // set its own turn.
    EXPECT_NEAR(copy->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(post, 1);
    EXPECT_TRUE(holder.PooledItems.empty());
    ASSERT_EQ(holder.AvailableItems.size(), 2u);
    EXPECT_EQ(holder.AvailableItems.back(), copy);          // next out again
    EXPECT_EQ(holder.GetTransform().Children().size(), 2u); // nothing made or lost
}

TEST_F(Pool, AnExhaustedKindLogsAndGivesNoneUntilACopyComesBack) {
    PoolManager& manager =
        Make({MakeItem(ePoolType::ChangePuff, 2), MakeItem(ePoolType::LeftFoot, 0)});
    ls::LogCapture log;
    EXPECT_TRUE(manager.PoolItem(ePoolType::ChangePuff, {}));
    // Staggers the returns: the first copy is due at 0.5 s and the second at 0.7 s, so the later
    // check at 0.2 + 0.35 = 0.55 s falls between them.
    game.Seconds(0.2f);
    EXPECT_TRUE(manager.PoolItem(ePoolType::ChangePuff, {}));
    EXPECT_FALSE(manager.PoolItem(ePoolType::ChangePuff, {}));
    EXPECT_EQ(log.Count(ls::LogLevel::Error, Exhausted), 1);
    EXPECT_EQ(HolderAt(0).PooledItems.size(), 2u);

    game.Seconds(0.35f); // the first copy is back, the second still out
    EXPECT_EQ(HolderAt(0).PooledItems.size(), 1u);
    EXPECT_TRUE(manager.PoolItem(ePoolType::ChangePuff, {}));

    // A kind baked with no copies refuses every request.
    EXPECT_FALSE(manager.PoolItem(ePoolType::LeftFoot, {}));
    EXPECT_FALSE(manager.PoolItem(ePoolType::LeftFoot, {}));
    // One refusal from ChangePuff and two from LeftFoot; the successful request in between adds no
    // error.
    EXPECT_EQ(log.Count(ls::LogLevel::Error, Exhausted), 3);
}

TEST_F(Pool, EveryHolderOfTheKindHandsOutACopyAndAKindWithoutAHolderGivesNone) {
    // Two items of the same kind are not merged: each gets its own holder with one copy.
    PoolManager& manager =
        Make({MakeItem(ePoolType::ChangePuff, 1), MakeItem(ePoolType::ChangePuff, 1)});
    ls::LogCapture log;
    // One call takes a copy from both holders but returns only one; the other can be reached only
    // through its holder's PooledItems.
    ls::Ref<ls::GameObject> copy = manager.PoolItem(ePoolType::ChangePuff, {0, 1, 0});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform().GetParent(), &HolderAt(1).GetTransform()); // the later holder's
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(HolderAt(i).PooledItems.size(), 1u);
        EXPECT_TRUE(HolderAt(i).PooledItems.front()->ActiveSelf());
    }
    game.Seconds(0.55f);
    EXPECT_TRUE(HolderAt(0).PooledItems.empty());
    EXPECT_TRUE(HolderAt(1).PooledItems.empty());

    // Having no holder is not the same as being exhausted: the result is empty too, but nothing is
    // logged.
    EXPECT_FALSE(manager.PoolItem(ePoolType::RightFoor, {}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pool, PooltestTakesACopyWithoutShowingItAndPutsItBack) {
    Make({MakeItem(ePoolType::LeftFoot, 2, "footprint_left")});
    Holders& holder = HolderAt(0);
    holder.Pooltest();
    ASSERT_EQ(holder.PooledItems.size(), 1u);
    // Taken now because the list is empty once the delay has passed, and the copy's state is
    // checked after that.
    ls::Ref<ls::GameObject> copy = holder.PooledItems.front();
    EXPECT_FALSE(copy->ActiveSelf());
    game.Seconds(0.55f);
    EXPECT_TRUE(holder.PooledItems.empty());
    EXPECT_EQ(holder.AvailableItems.size(), 2u);
    EXPECT_FALSE(copy->ActiveSelf());
}

// Someone destroying a copy that is out costs the pool that copy, and nothing else.
TEST_F(Pool, ACopyDestroyedWhileOutIsDroppedWithoutAnError) {
    PoolManager& manager = Make({MakeItem(ePoolType::ChangePuff, 2)});
    ls::LogCapture log;
    ls::Ref<ls::GameObject> copy = manager.PoolItem(ePoolType::ChangePuff, {});
    game.world->Destroy(*copy);
    // Runs past the 0.5 s delay, so the pending return comes due when its copy no longer exists.
    game.Seconds(0.6f);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(HolderAt(0).PooledItems.empty());
    // Two baked less one destroyed leaves one: the dead reference is not stacked again, so the
    // next request gets the surviving copy.
    EXPECT_EQ(HolderAt(0).AvailableItems.size(), 1u);
    EXPECT_TRUE(manager.PoolItem(ePoolType::ChangePuff, {}));
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 0);
}

} // namespace
