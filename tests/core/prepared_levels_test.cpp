// The shipped levels built from the form prepared when the content loaded are the same objects,
// field for field, as those built from their JSON.
#include <gtest/gtest.h>

#include "support/gameplay_fixture.hpp"

namespace {

using lstest::GameplayFixture;

TEST(PreparedLevels, BuildWhatTheirJsonBuilds) {
    GameplayFixture game(LASTSEAT_CONTENT_DIR, {"levels/", "templates/"});
    ls::World& world = *game.world;
    int levels = 0;
    for (const ls::Template* t : game.content.Templates()) {
        if (t->File.rfind("levels/", 0) != 0) continue;
        ASSERT_TRUE(t->Prepared) << t->File << " was checked at load, so it is prepared";
        // The same JSON under a new name has no prepared form yet: it is built from the JSON.
        ASSERT_TRUE(game.content.AddTemplate(t->Name + "/json", t->Json(), t->File));
        const ls::Template& fresh = *game.content.FindTemplate(t->Name + "/json");
        // Walkers draw their offsets in Awake: both builds draw the same numbers.
        world.GetRandom().Seed(7);
        ls::GameObject* fromJson = ls::Instantiate(world, fresh);
        ASSERT_NE(fromJson, nullptr) << t->File;
        const nlohmann::json expected = ls::DumpObject(*fromJson, fromJson);
        world.DestroyImmediate(*fromJson);

        world.GetRandom().Seed(7);
        ls::GameObject* replayed = ls::Instantiate(world, *t);
        ASSERT_NE(replayed, nullptr) << t->File;
        const nlohmann::json changes =
            nlohmann::json::diff(expected, ls::DumpObject(*replayed, replayed));
        EXPECT_TRUE(changes.empty()) << t->File << ": " << changes.dump().substr(0, 2000);
        world.DestroyImmediate(*replayed);
        ++levels;
    }
    EXPECT_GE(levels, 2);
}

} // namespace
