// The feedback managers as the starting scene carries them: music on a first run, the pool's
// holders full and handing out.
#include <gtest/gtest.h>

#include "feedback/pool_manager.hpp"
#include "feedback/sound_manager.hpp"
#include "feedback_world.hpp"

namespace {

TEST(StartingScene, PlaysMusicOnAFirstRunAndHandsOutPooledEffects) {
    feedbacktest::FeedbackWorld game;
    const ls::Template* main = lstest::GameContent().FindTemplate("main");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(ls::LoadScene(*game.world, *main));
    // Components start in this frame. No settings were stored beforehand, so the sound manager
    // sees a first run, writes its defaults and starts the music.
    game.Frames(1);

    EXPECT_EQ(game.SoundsOn("musicsource"), std::vector<std::string>{"Play music"});
    EXPECT_EQ(game.Prefs().GetInt("SFX"), 1);

    PoolManager& pool = *PoolManager::Instance();
    ASSERT_EQ(pool.HoldersInfo.size(), 3u);
    for (const HolderData& data : pool.HoldersInfo) {
        ASSERT_TRUE(data.HolderScript);
        // Equal counts mean the idle stack matches the holder's children, with none left out or
        // stacked twice.
        EXPECT_EQ(data.HolderScript->AvailableItems.size(),
                  data.Holder->GetTransform().Children().size());
        EXPECT_FALSE(data.HolderScript->AvailableItems.empty());
    }
    ls::Ref<ls::GameObject> print = pool.PoolItem(ePoolType::RightFoor, {1, 0, 2});
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->ActiveInHierarchy());
    // Waits for the scene's own delay plus a margin, so retuning DequeueDelay in the content does
    // not break the test.
    game.Seconds(pool.DequeueDelay + 0.1f);
    EXPECT_FALSE(print->ActiveSelf());
}

} // namespace
