// `lastseat pool prebake|clear|test`: the pool object of a scene file is rewritten from its
// Items, every other byte stays, and the saved holders work when the scene loads.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "feedback/json_text.hpp"
#include "feedback/pool_authoring.hpp"
#include "feedback/pool_manager.hpp"
#include "feedback_world.hpp"

namespace {

namespace fs = std::filesystem;
using PoolAuthoring::Action;

// Input for the rewrite tests, which pass it to PoolAuthoring as text and then either compare the
// result byte for byte or save it, load it and take items from the running pool. It has two kinds
// with different counts, an empty HoldersInfo and a "Notes" child that is no holder, so a rewrite
// that drops foreign children shows. The uneven spacing after "kept as written" would be lost if
// the whole file were parsed and printed again.
const char* const Scene = R"({
  "name": "Main",
  "children": [
    {"name": "Managers", "comment": "kept as written",   "children": []},
    {"name": "Effects",
     "children": [
       {"name": "PoolManager",
        "components": [
          {"type": "PoolManager",
           "Items": [{"Key": "ChangePuff", "InitialCount": 2, "Prefab": {"template": "puff"}},
                     {"Key": "LeftFoot", "InitialCount": 1, "Prefab": {"template": "print"}}],
           "HoldersInfo": [],
           "DequeueDelay": 0.5}
        ],
        "children": [{"name": "Notes"}]}
     ]},
    {"name": "After", "transform": {"position": [1, 2, 3]}}
  ]
}
)";

// Gives each test its own small content folder on disk, with two templates and the scene, and
// loads it as a library. The folder carries the test's name, so tests of this fixture do not
// overwrite each other's files.
class PoolAuthoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        dir = fs::temp_directory_path() /
              ("lastseat_pool_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left behind if it ended before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "scenes");
        Write("templates/puff.json",
              R"({"name": "Puff", "components": [{"type": "ParticleEffect"}]})");
        Write("templates/print.json",
              R"({"name": "Print", "transform": {"rotation": [90, 0, 0], "scale": [0.2, 0.3, 1]},
                                          "components": [{"type": "SpriteRenderer"}]})");
        Write("scenes/main.json", Scene);
        LoadLibrary();
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& file, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // LoadLibrary can read it at once.
        std::ofstream(dir / file) << text;
    }
    void LoadLibrary() {
        // Replaces the previous library, so template pointers taken from the old one are no longer
        // valid.
        library = std::make_unique<ls::ContentLibrary>();
        if (!library->Load(dir))
            for (const auto& e : library->Errors())
                ADD_FAILURE() << e.ToString();
    }
    // Works on text alone and leaves the scene file untouched; a refusal is reported as a test
    // failure together with its error.
    std::string Rewrite(const std::string& text, Action action) {
        std::string out, summary, error;
        EXPECT_TRUE(PoolAuthoring::RewriteScene(*library, "scenes/main.json", text, action, out,
                                                summary, error))
            << error;
        return out;
    }
    // The counterpart for scenes that must be refused: success is the failure here, and the
    // message is returned for comparison.
    std::string RewriteError(const std::string& text) {
        std::string out, summary, error;
        EXPECT_FALSE(PoolAuthoring::RewriteScene(*library, "scenes/main.json", text,
                                                 Action::PreBake, out, summary, error));
        return error;
    }

    // Saves the text as the scene, loads it like the game does and starts it.
    PoolManager& Play(const std::string& text) {
        Write("scenes/main.json", text);
        // The library read the old scene from disk, so it has to be loaded again before "main" is
        // looked up.
        LoadLibrary();
        ls::SetActiveContent(library.get());
        world = lstest::HeadlessWorld(library.get());
        EXPECT_TRUE(ls::LoadScene(*world, *library->FindTemplate("main")));
        world->Step(1.0f / 60.0f);
        return *PoolManager::Instance();
    }

    fs::path dir;
    std::unique_ptr<ls::ContentLibrary> library;
    // Declared after the library it was given a pointer to, so it is destroyed first.
    std::unique_ptr<ls::World> world;
};

TEST_F(PoolAuthoringTest, PreBakeRewritesOnlyThePoolObjectAndTheSavedHoldersWork) {
    const std::string baked = Rewrite(Scene, Action::PreBake);
    JsonText::Span span;
    std::string error;
    // Array positions are written as strings: child 1 of the root is "Effects", and its child 0 is
    // the pool object.
    ASSERT_TRUE(JsonText::FindValueSpan(Scene, {"children", "1", "children", "0"}, span, error))
        << error;
    const std::string original = Scene;
    EXPECT_EQ(baked.substr(0, span.Begin), original.substr(0, span.Begin));
    const std::string after = original.substr(span.End);
    // Measured from the end, because the rewritten object in the middle has a different length
    // from the original.
    EXPECT_EQ(baked.substr(baked.size() - after.size()), after);
    // The copies are nested templates; the template's own turn and scale are not repeated.
    EXPECT_NE(
        baked.find(
            R"({"template": "print", "name": "P_1", "active": false, "transform": {"position": [0, 0, 0]}})"),
        std::string::npos)
        << baked;

    PoolManager& pool = Play(baked);
    ASSERT_EQ(pool.HoldersInfo.size(), 2u);
    EXPECT_EQ(pool.HoldersInfo[0].Holder->GetName(), "ChangePuff Holder");
    EXPECT_EQ(pool.HoldersInfo[1].HolderScript->Key, ePoolType::LeftFoot);
    // The entry and the holder's own script must name the same object, which shows that the saved
    // references resolve to each other.
    EXPECT_EQ(pool.HoldersInfo[1].HolderScript->Holder, pool.HoldersInfo[1].Holder);
    EXPECT_NE(pool.GetTransform().Find("Notes"), nullptr);
    ls::Ref<ls::GameObject> puff = pool.PoolItem(ePoolType::ChangePuff, {0, 1, 0});
    ASSERT_TRUE(puff);
    // With two copies in the holder, the first one taken is P_2, not P_1.
    EXPECT_EQ(puff->GetName(), "P_2");
    ls::Ref<ls::GameObject> print = pool.PoolItem(ePoolType::LeftFoot, {});
    ASSERT_TRUE(print);
    // The baked copy states only a position, so the 0.3 has to come from the print template.
    EXPECT_NEAR(print->GetTransform().GetLocalScale().y, 0.3f, 1e-6f);

    // Baking what is baked changes nothing, so the file does not churn.
    EXPECT_EQ(Rewrite(baked, Action::PreBake), baked);
}

// Bakes first so that there are holders to remove. After loading, the pool must stay empty, with
// "Notes" as its one child, and a request returns an empty reference.
TEST_F(PoolAuthoringTest, ClearRemovesTheListedHoldersOnly) {
    const std::string cleared = Rewrite(Rewrite(Scene, Action::PreBake), Action::Clear);
    PoolManager& pool = Play(cleared);
    EXPECT_TRUE(pool.HoldersInfo.empty());
    ASSERT_EQ(pool.GetTransform().Children().size(), 1u);
    EXPECT_EQ(pool.GetTransform().GetChild(0)->GetGameObject().GetName(), "Notes");
    EXPECT_FALSE(pool.PoolItem(ePoolType::ChangePuff, {}));
}

TEST_F(PoolAuthoringTest, BadScenesAreRefusedWithTheFileAndThePlace) {
    // Takes the text by value, so Scene and baked stay intact for the other cases. Only the first
    // match is replaced; if the searched text is absent, replace throws out_of_range, so a case
    // cannot quietly run on unchanged input.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // The last case breaks a saved reference, which exists only after a bake. Its search text
    // includes the following "type" key to pick the HolderScript reference, and index 1 in the
    // expected path is the LeftFoot entry.
    const std::string baked = Rewrite(Scene, Action::PreBake);
    struct Case {
        std::string Text;
        std::string Error;
    } cases[] = {
        {"{\"name\": \"Main\", \"children\": [", "scenes/main.json: "},
        {R"({"name": "Main", "children": [{"name": "Other"}]})",
         "scenes/main.json: no object has a PoolManager"},
        {replace(Scene, R"("name": "Managers",)",
                 R"("name": "Managers", "components": [{"type": "PoolManager"}],)"),
         "scenes/main.json: 2 objects have a PoolManager component (/children/0, "
         "/children/1/children/0)"},
        {replace(Scene, R"("Key": "LeftFoot")", R"("Key": "ChangePuff")"),
         "scenes/main.json: /children/1/children/0/components/0/Items: entries 0 and 1 both have "
         "the key ChangePuff"},
        {replace(Scene, R"({"name": "Notes"})",
                 R"({"name": "Notes"}, {"name": "ChangePuff Holder"})"),
         "scenes/main.json: /children/1/children/0: the pool object has a child \"ChangePuff "
         "Holder\" that "
         "HoldersInfo does not list"},
        {replace(baked, R"("ref": "Effects/PoolManager/LeftFoot Holder", "type")",
                 R"("ref": "Effects/Gone", "type")"),
         "scenes/main.json: /children/1/children/0/components/0/HoldersInfo/1/HolderScript: "
         "unresolved reference"},
    };
    for (const Case& c : cases) {
        const std::string error = RewriteError(c.Text);
        // A substring is enough: for the cut-off JSON only the file prefix is fixed, not the
        // parser's wording after it.
        EXPECT_NE(error.find(c.Error), std::string::npos)
            << "error: " << error << "\nwanted: " << c.Error;
    }
}

// Follows the two ChangePuff copies through one round: 2 idle, then 1 idle and 1 out once one is
// taken, then 2 idle again after the delay. The baked text is used because the counts are read
// from existing holders.
TEST_F(PoolAuthoringTest, TestKindReportsTheBookkeepingOfOneKind) {
    const std::string baked = Rewrite(Scene, Action::PreBake);
    std::string report, error;
    EXPECT_TRUE(PoolAuthoring::TestKind(*library, "scenes/main.json", baked, ePoolType::ChangePuff,
                                        report, error))
        << error << report;
    EXPECT_NE(report.find("before: ChangePuff Holder 2 idle, 0 out\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("taken: ChangePuff Holder 1 idle, 1 out\n"), std::string::npos) << report;
    EXPECT_NE(report.find("after the delay: ChangePuff Holder 2 idle, 0 out\n"), std::string::npos)
        << report;

    // The scene's Items have no RightFoor entry, so baking made no holder for it and the call must
    // fail with that reason.
    EXPECT_FALSE(PoolAuthoring::TestKind(*library, "scenes/main.json", baked, ePoolType::RightFoor,
                                         report, error));
    EXPECT_NE(error.find("no holder of RightFoor"), std::string::npos) << error;
}

// Changing the pool's Items without baking again would leave the game with the old holders.
TEST(StartingScene, ItsPoolIsBakedFromItsCurrentItems) {
    // This is the game's own scene, not the small one above. Baking it again must give the same
    // bytes, which works as a check because a bake of an up-to-date scene changes nothing; a
    // changed count or prefab in Items would make the texts differ.
    const fs::path file = fs::path(LASTSEAT_CONTENT_DIR) / "scenes/main.json";
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string baked, summary, error;
    ASSERT_TRUE(PoolAuthoring::RewriteScene(lstest::GameContent(), "scenes/main.json", text,
                                            Action::PreBake, baked, summary, error))
        << error;
    EXPECT_EQ(baked, text) << "run `lastseat pool prebake`";
    // The summary must name a kind even when the bake left the text as it was.
    EXPECT_NE(summary.find("ChangePuff"), std::string::npos) << summary;
}

} // namespace
