// Content: loading templates and assets, nesting with overrides, references, and the errors a
// broken file gives.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/content/content.hpp"
#include "platform/scene/world.hpp"
#include "support/temp_dir.hpp"

namespace {

// The enumerators take the values 0 and 1. The enum_number case below depends on that: it gives
// Mode the number 7, which matches neither, and expects a refusal.
enum class ProbeMode { Slow, Fast };

// A plain struct with a field table and no object base, used as the element type of
// Probe::Records. An error inside one carries the list index and then the field, as in
// /components/0/Records/0/Value.
struct ProbeRecord {
    std::string Name;
    float Value = 0;
    static void Reflect(ls::FieldTable<ProbeRecord>& t) {
        t.Field("Name", &ProbeRecord::Name).Field("Value", &ProbeRecord::Value);
    }
};

} // namespace

// These strings are the spelling content uses: "Fast" in a file becomes ProbeMode::Fast and is
// dumped as "Fast" again. The bad-file table expects them listed in this order, as
// enum(Slow|Fast), so renaming or reordering them changes expected error texts.
LS_ENUM_NAMES(ProbeMode, {ProbeMode::Slow, "Slow"}, {ProbeMode::Fast, "Fast"})

namespace {

// The asset type the test content defines under "ProbeAsset". Next refers to its own type so that
// one asset can lead to another, and Level lets an asset name a template. The asset_object_ref
// case uses Next to show that an asset may not point at a scene object.
class ProbeAsset : public ls::Asset {
    LS_OBJECT_INLINE(ProbeAsset, ls::Asset, "ProbeAsset")
public:
    float Speed = 0;
    ls::Ref<ProbeAsset> Next;
    ls::TemplateRef Level;
    static void Reflect(ls::FieldTable<ProbeAsset>& t) {
        t.Field("Speed", &ProbeAsset::Speed)
            .Field("Next", &ProbeAsset::Next)
            .Field("Level", &ProbeAsset::Level);
    }
};

// The component most of the tests build. It has a field for each kind of value they check: number,
// text, enum, color, vector, object, component, asset, template, and lists of records and of
// references. The JSON in the tests names these fields by the strings given in Reflect.
class Probe : public ls::Component {
    LS_OBJECT_INLINE(Probe, ls::Component, "Probe")
public:
    // The table's whole-number cases quote the limits of a 32-bit int, -2147483648 to 2147483647,
    // so changing this type changes their expected messages.
    int Count = 0;
    std::string Label;
    ProbeMode Mode = ProbeMode::Slow;
    ls::Color Tint;
    glm::vec3 Offset{0.0f};
    ls::Ref<ls::GameObject> Board;
    // Filled with paths that do not go down the tree: "" for the template's own root in the
    // example scene, and ".." for the parent outside the template in the climber test.
    ls::Ref<ls::GameObject> Self;
    ls::Ref<ls::Transform> Target;
    ls::Ref<ProbeAsset> Config;
    ls::TemplateRef Spawn;
    std::vector<ProbeRecord> Records;
    // A null entry in the file keeps its place as an empty Ref, so list positions still match the
    // JSON. The example scene expects two entries with the second one empty.
    std::vector<ls::Ref<Probe>> Others;
    float Radius = 1;
    // Awakes and SawBoardInAwake are left out of Reflect, so they are not content fields. Awake
    // alone writes them, and the tests read them to learn when and how often it ran.
    int Awakes = 0;
    bool SawBoardInAwake = false;

    // Records the state at the moment of the call. Had Awake run before references were resolved,
    // Board would still be empty here and SawBoardInAwake would stay false, even if Board were
    // filled in later.
    void Awake() override {
        ++Awakes;
        SawBoardInAwake = bool(Board);
    }
    // The strings are the JSON keys, and they also appear in error paths. Range belongs to the
    // Field just before it, so Radius is held to 0 to 100, which beyond_field_range tests with
    // -0.5. Keep the two together when adding fields.
    static void Reflect(ls::FieldTable<Probe>& t) {
        t.Field("Count", &Probe::Count)
            .Field("Label", &Probe::Label)
            .Field("Mode", &Probe::Mode)
            .Field("Tint", &Probe::Tint)
            .Field("Offset", &Probe::Offset)
            .Field("Board", &Probe::Board)
            .Field("Self", &Probe::Self)
            .Field("Target", &Probe::Target)
            .Field("Config", &Probe::Config)
            .Field("Spawn", &Probe::Spawn)
            .Field("Records", &Probe::Records)
            .Field("Others", &Probe::Others)
            .Field("Radius", &Probe::Radius)
            .Range(0, 100);
    }
};

// Has to run before a library loads, because content naming a type that is not registered is
// refused as an unknown component or asset type. It is called again for each test, so the same
// types may be registered repeatedly in one process. The "probed" tag rule is what
// tag_without_component trips over.
void RegisterProbes() {
    ls::RequireComponentForTag("probed", Probe::StaticType());
    ls::TypeRegistry::Global().Register(Probe::StaticType());
    ls::TypeRegistry::Global().Register(ProbeAsset::StaticType());
}

// GoogleTest makes a new fixture for each test, so templates added by one test do not reach
// another. Members are destroyed in reverse order, so world goes before the library its objects
// were built from.
class ContentTest : public ::testing::Test {
protected:
    // The order matters: types are registered before the files naming them are read, and assets
    // are loaded into the world only once their definitions are in the library. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        RegisterProbes();
        // The message checks for an empty error list first, so a Load that fails without recording
        // an error still reports a plain failure instead of indexing past the end.
        ASSERT_TRUE(library.Load(std::string(LASTSEAT_TEST_DATA) + "/content"))
            << (library.Errors().empty() ? "" : library.Errors()[0].ToString());
        ls::SetActiveContent(&library);
        world.MakeCurrent();
        // Assets are loaded per World. A second World needs its own LoadAssets call before content
        // naming assets can be built in it, as AReplayMissingAnAssetFailsWithItsPlace shows.
        ASSERT_TRUE(library.LoadAssets(world));
    }
    // Runs before the fixture's members are destroyed, so the active content pointer is cleared
    // while library still exists.
    void TearDown() override { ls::SetActiveContent(nullptr); }

    ls::ContentLibrary library;
    ls::World world;
};

TEST_F(ContentTest, ExampleSceneShowsEveryFeature) {
    const ls::Template* scene = library.FindTemplate("example");
    ASSERT_NE(scene, nullptr);
    ls::GameObject* root = ls::LoadScene(world, *scene);
    ASSERT_NE(root, nullptr);

    auto* managers = world.FindByPath("Example/Managers")->GetComponent<Probe>();
    ls::GameObject* player = world.FindByPath("Example/Player");
    ASSERT_NE(player, nullptr);

    // Fields of every kind, assets, templates, records and lists.
    EXPECT_EQ(managers->Label, "manager");
    // The references are asserted before they are followed, so an unresolved one ends the test
    // with a clear failure and not a null dereference.
    ASSERT_TRUE(managers->Config);
    EXPECT_FLOAT_EQ(managers->Config->Speed, 4.5f);
    ASSERT_TRUE(managers->Config->Next);
    EXPECT_EQ(managers->Config->Next->GetName(), "Other");
    EXPECT_EQ(ls::TemplateName(managers->Config->Level), "runner");
    EXPECT_EQ(ls::TemplateName(managers->Spawn), "runner");
    ASSERT_EQ(managers->Records.size(), 2u);
    EXPECT_FLOAT_EQ(managers->Records[1].Value, -2.0f);
    EXPECT_EQ(managers->Offset, glm::vec3(1, 2, 3));
    // References into a nested template, by path and type; a null list entry stays empty.
    ASSERT_TRUE(managers->Target);
    EXPECT_EQ(managers->Target->GetGameObject().GetName(), "head");
    ASSERT_EQ(managers->Others.size(), 2u);
    // The player carries two Probes, and GetComponent gives the first, so a reference by path and
    // type is expected to pick the first match too.
    EXPECT_EQ(managers->Others[0].Get(), player->GetComponent<Probe>());
    EXPECT_FALSE(managers->Others[1]);

    // The nested template: renamed, placed, its tag and layer kept, overrides applied.
    EXPECT_EQ(player->GetTag(), "player");
    EXPECT_EQ(player->GetLayer(), 3);
    EXPECT_NEAR(player->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    auto probes = player->GetComponents<Probe>();
    // The first Probe comes from the nested template with overrides applied, and the second is
    // added by the outer one. The checks below rely on that order.
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->Count, 2);
    EXPECT_EQ(probes[0]->Mode, ProbeMode::Fast);
    // A color channel written as 128 of 255 is held as a fraction, about 0.502, hence the small
    // tolerance.
    EXPECT_NEAR(probes[0]->Tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(probes[0]->Self.Get(), player); // "" is the template's own root
    ls::GameObject* board = world.FindByPath("Example/Player/skateboard");
    EXPECT_TRUE(board->ActiveSelf());
    EXPECT_EQ(board->GetComponent<Probe>()->Label, "ridden");
    EXPECT_EQ(probes[0]->Board.Get(), board); // resolved inside the nested template
    EXPECT_EQ(world.FindByPath("Example/Player/body/head")->GetTag(), "head");
    // Added on top of the nested template: refs resolve from the outer template's root.
    EXPECT_EQ(probes[1]->Label, "extra");
    // Both Probes sit on the same object, yet their Board paths start from different roots: the
    // first finds the skateboard under the player, this one finds Managers under Example.
    EXPECT_EQ(probes[1]->Board.Get(), world.FindByPath("Example/Managers"));
    EXPECT_NE(world.FindByPath("Example/Player/hat"), nullptr);

    // References were resolved before any Awake ran.
    EXPECT_TRUE(probes[0]->SawBoardInAwake);
    // Exactly one call: nesting a template inside another must not wake its components once for
    // each level.
    EXPECT_EQ(probes[0]->Awakes, 1);
}

TEST_F(ContentTest, InstantiateAtPlaceAndDumpRoundTrips) {
    const ls::Template* runner = library.FindTemplate("runner");
    ls::GameObject* a =
        ls::Instantiate(world, *runner, glm::vec3(1, 2, 3), ls::EulerToQuat({0, 180, 0}));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(a->GetTransform().GetEulerAngles().y, 180.0f, 1e-3f);

    // The second argument is the root that reference paths are written against. With a as its own
    // root, Board comes out as "skateboard" and not as a path through the world, which is what
    // lets the dump load as a template elsewhere.
    nlohmann::json dumped = ls::DumpObject(*a, a);
    EXPECT_EQ(dumped["components"][0]["type"], "Probe");
    EXPECT_EQ(dumped["components"][0]["Board"]["ref"], "skateboard");
    EXPECT_EQ(dumped["components"][0]["Mode"], "Fast");

    // What was dumped loads again into the same thing.
    ASSERT_TRUE(library.AddTemplate("dumped", dumped, "dumped.json"));
    ls::GameObject* b = ls::Instantiate(world, *library.FindTemplate("dumped"));
    ASSERT_NE(b, nullptr);
    auto* probe = b->GetComponent<Probe>();
    EXPECT_EQ(probe->Board->GetName(), "skateboard");
    EXPECT_EQ(probe->Tint, a->GetComponent<Probe>()->Tint);
    // No position is passed when b is built, so (1, 2, 3) can only have come from the dumped
    // transform.
    EXPECT_EQ(b->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
}

// Every build after the first replays the template's prepared form: the same objects, fields
// and references, and each build's own targets for paths that leave the template.
TEST_F(ContentTest, ReplayedBuildsMatchTheFirstBuild) {
    for (const char* name : {"example", "runner"}) {
        const ls::Template& t = *library.FindTemplate(name);
        ASSERT_TRUE(t.Prepared) << name << " was checked at load";
        EXPECT_TRUE(t.Root.is_null()) << name << ": once prepared, only the file's text is kept";
        // The text is added again under a second name, such as "example/json", to get a copy that
        // has not been built yet. t is used again afterwards, so this relies on references to
        // earlier templates staying valid when one is added.
        ASSERT_TRUE(library.AddTemplate(std::string(name) + "/json", t.Json(), t.File));
        const ls::Template& fresh = *library.FindTemplate(std::string(name) + "/json");
        // The copy has to be built first and compared with t, which was prepared at load. That way
        // one object comes from JSON and the other from a replay, and equal dumps show the two
        // routes agree.
        ls::GameObject* fromJson = ls::Instantiate(world, fresh);
        ASSERT_NE(fromJson, nullptr);
        EXPECT_TRUE(fresh.Prepared) << "the first build prepares it";
        ls::GameObject* replayed = ls::Instantiate(world, t);
        ASSERT_NE(replayed, nullptr);
        EXPECT_EQ(ls::DumpObject(*replayed, replayed), ls::DumpObject(*fromJson, fromJson));
    }

    // Both references leave the template: "/Anchor" starts at the top of the world, and ".."
    // climbs from the climber's root to whatever parent it is built under.
    library.AddTemplate("climber", R"({"name": "Climber", "components": [
        {"type": "Probe", "Board": {"ref": "/Anchor"}, "Self": {"ref": ".."}}]})"_json,
                        "templates/climber.json");
    const ls::Template& climber = *library.FindTemplate("climber");
    // The first round builds from JSON and the second replays. Each makes its own anchor and
    // holder, so a replay that remembered the first round's targets would fail the pointer
    // comparisons.
    for (int build = 0; build < 2; ++build) {
        ls::GameObject& anchor = world.CreateGameObject("Anchor");
        ls::GameObject& holder = world.CreateGameObject("Holder");
        ls::GameObject* c = ls::Instantiate(world, climber, &holder.GetTransform());
        ASSERT_NE(c, nullptr) << "build " << build;
        EXPECT_EQ(c->GetComponent<Probe>()->Board.Get(), &anchor) << "build " << build;
        EXPECT_EQ(c->GetComponent<Probe>()->Self.Get(), &holder) << "build " << build;
        // Removing the anchor leaves the next round only its own "Anchor" to find, and leaves none
        // for the failing build after the loop.
        world.DestroyImmediate(anchor);
        world.DestroyImmediate(holder);
    }
    std::vector<ls::ContentError> errors;
    // Built with no parent and no anchor, both references fail, and both are reported: the build
    // does not stop at the first one.
    EXPECT_EQ(ls::Instantiate(world, climber, nullptr, &errors), nullptr);
    ASSERT_EQ(errors.size(), 2u) << "no anchor, and no parent to climb to";
    EXPECT_EQ(errors[0].ToString(), "templates/climber.json: /components/0/Board: unresolved "
                                    "reference \"/Anchor\": no object there");

    // Nested, its references travel with its prepared form: one that fails still names the
    // file and place it is written in.
    library.AddTemplate("rope", R"({"name": "Rope", "children": [{"template": "climber"}]})"_json,
                        "templates/rope.json");
    const ls::Template& rope = *library.FindTemplate("rope");
    ls::GameObject& anchor = world.CreateGameObject("Anchor");
    // Here the climber has a parent, the rope's root, so ".." resolves. Only "/Anchor" can still
    // fail, which is why the failing build below expects one error where the bare climber gave
    // two.
    ls::GameObject* tied = ls::Instantiate(world, rope);
    ASSERT_NE(tied, nullptr);
    EXPECT_EQ(tied->GetTransform().GetChild(0)->GetGameObject().GetComponent<Probe>()->Board.Get(),
              &anchor);
    world.DestroyImmediate(anchor);
    // The vector still holds the two errors from the climber's failed build, which would spoil the
    // count below.
    errors.clear();
    EXPECT_EQ(ls::Instantiate(world, rope, nullptr, &errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "templates/climber.json: /components/0/Board: unresolved "
                                    "reference \"/Anchor\": no object there");
}

// Content that passed every check before (its hash given back) is not parsed until built, and
// builds the same objects as content checked now.
TEST_F(ContentTest, ContentThatPassedBeforeIsParsedWhenFirstBuilt) {
    ls::ContentLibrary again;
    // Passing the hash of the library that SetUp already checked is what lets this load skip the
    // checks, so TemplatesChecked is false although Load succeeds.
    ASSERT_TRUE(again.Load(std::string(LASTSEAT_TEST_DATA) + "/content", library.Hash()));
    EXPECT_FALSE(again.TemplatesChecked());
    const ls::Template& example = *again.FindTemplate("example");
    EXPECT_TRUE(example.Root.is_null()) << "nothing parsed yet";
    EXPECT_EQ(example.Json(), library.FindTemplate("example")->Json());

    ls::GameObject* checked = ls::Instantiate(world, *library.FindTemplate("example"));
    // The second library becomes active before its template is built, so that the build does not
    // lean on the fixture's library. The other world also gets its own assets, without which the
    // scene's Config references could not resolve.
    ls::SetActiveContent(&again);
    ls::World other;
    ASSERT_TRUE(again.LoadAssets(other));
    ls::GameObject* stamped = ls::Instantiate(other, example);
    ASSERT_NE(checked, nullptr);
    ASSERT_NE(stamped, nullptr);
    EXPECT_EQ(ls::DumpObject(*stamped, stamped), ls::DumpObject(*checked, checked));
    EXPECT_TRUE(example.Prepared && example.Root.is_null()) << "prepared, and the tree let go";
    // Both again and other are locals that end with this test, so the fixture's library and world
    // are put back before they go.
    ls::SetActiveContent(&library);
    world.MakeCurrent();
}

// A World without the assets a prepared template names gets the error its JSON build gives.
TEST_F(ContentTest, AReplayMissingAnAssetFailsWithItsPlace) {
    // LoadAssets is deliberately not called on this world, while the template was already prepared
    // by the fixture's load. The asset lookup therefore fails during the replay, and the expected
    // place is still a path in the scene file.
    ls::World bare;
    std::vector<ls::ContentError> errors;
    EXPECT_EQ(ls::Instantiate(bare, *library.FindTemplate("example"), nullptr, &errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].ToString(), "scenes/example.json: /children/0/components/0/Config: "
                                    "unresolved asset \"Tuning\" (ProbeAsset)");
    EXPECT_TRUE(bare.Roots().empty()) << "nothing half-built is left behind";
    world.MakeCurrent();
}

// One row of the table. The name becomes both the test's name and part of its folder name, so it
// must be unique and use only letters, digits and underscores.
struct BadFile {
    const char* name;
    const char* file; // relative to the content directory
    const char* text;
    const char* error; // ToString() of the first error
};

class ContentErrors : public ::testing::TestWithParam<BadFile> {};

// Writes one good template, one good asset file and the bad file into a new folder and loads it.
// Load must return false because of the bad file, yet still keep what the good files define.
TEST_P(ContentErrors, NameTheFileAndPath) {
    RegisterProbes();
    const BadFile& bad = GetParam();
    // A fresh folder: other builds of the project may run this test at the same time.
    lstest::TempDir temp("ls_content_" + std::string(bad.name) + "_");
    const auto& dir = temp.Path();
    std::filesystem::create_directories(dir / "templates");
    std::filesystem::create_directories(dir / "config");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so its contents are complete before Load reads them.
    std::ofstream(dir / "templates/good.json")
        << R"({"name": "Good", "children": [{"name": "kid"}]})";
    std::ofstream(dir / "config/good.json") << R"({"type": "ProbeAsset", "name": "Fine"})";
    std::filesystem::create_directories((dir / bad.file).parent_path());
    std::ofstream(dir / bad.file) << bad.text;

    ls::ContentLibrary library;
    EXPECT_FALSE(library.Load(dir));
    ASSERT_FALSE(library.Errors().empty());
    // Only the start of the message is compared, so a row may leave off a tail such as the JSON
    // parser's own wording. A message shorter than the expected text still fails.
    EXPECT_EQ(library.Errors()[0].ToString().substr(0, std::string(bad.error).size()), bad.error)
        << library.Errors()[0].ToString();
    // The good files load; the bad one is refused whole.
    EXPECT_NE(library.FindTemplate("good"), nullptr);
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // "templates/". Config rows define no template called "bad", and the check would prove nothing
    // for them.
    if (std::string(bad.file).rfind("templates/", 0) == 0) {
        EXPECT_EQ(library.FindTemplate("bad"), nullptr);
    }
    // Adds one for each definition that came from the bad file. In asset_bad_field asset A is fine
    // and only B is wrong, so a count of 0 shows that A was dropped along with it.
    size_t fromBadFile = 0;
    for (const auto& def : library.AssetDefinitions())
        fromBadFile += def.File == bad.file;
    EXPECT_EQ(fromBadFile, 0u);
}

// The numeric rows fail at different stages. 1e400 does not fit a double, so the parser refuses it
// and there is no field path. 1e39 fits a double but not a float, so the field refuses it with its
// path. 4294967298 is 2^32 + 2 and would wrap to layer 2, a valid layer, so only a range check
// before narrowing catches it. Template rows use templates/bad.json because self_nesting and the
// lookup above expect the name "bad".
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        BadFile{"not_json", "templates/bad.json", "{\"name\": \n oops}",
                "templates/bad.json: line 2: not valid JSON"},
        BadFile{"unknown_component", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe"}, {"type": "Rocket"}]})",
                "templates/bad.json: /components/1/type: unknown component type \"Rocket\""},
        BadFile{
            "unknown_field", "templates/bad.json",
            R"({"name": "B", "children": [{"components": [{"type": "Probe", "Max_Speed": 3}]}]})",
            "templates/bad.json: /children/0/components/0/Max_Speed: unknown field of Probe"},
        BadFile{"wrong_type", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Count": "fast"}]})",
                "templates/bad.json: /components/0/Count: expected a whole number, got \"fast\""},
        BadFile{
            "wrong_enum", "templates/bad.json",
            R"({"name": "B", "components": [{"type": "Probe", "Mode": "Warp"}]})",
            "templates/bad.json: /components/0/Mode: unknown value \"Warp\" for enum(Slow|Fast)"},
        BadFile{
            "bad_record_field", "templates/bad.json",
            R"({"name": "B", "components": [{"type": "Probe", "Records": [{"Name": "x", "Value": true}]}]})",
            "templates/bad.json: /components/0/Records/0/Value: expected a number, got true"},
        BadFile{"unresolved_ref", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Board": {"ref": "nobody"}}]})",
                "templates/bad.json: /components/0/Board: unresolved reference \"nobody\": no "
                "object there"},
        BadFile{
            "ref_wrong_component", "templates/bad.json",
            R"({"name": "B", "children": [{"name": "kid"}], "components": [{"type": "Probe", "Others": [{"ref": "kid"}]}]})",
            "templates/bad.json: /components/0/Others/0: unresolved reference \"kid\": 'kid' has "
            "no Probe"},
        BadFile{"unresolved_asset", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Config": {"asset": "Nope"}}]})",
                "templates/bad.json: /components/0/Config: unresolved asset \"Nope\" (ProbeAsset)"},
        BadFile{"unresolved_template", "templates/bad.json",
                R"({"name": "B", "children": [{"template": "ghost"}]})",
                "templates/bad.json: /children/0/template: unresolved template \"ghost\""},
        BadFile{"self_nesting", "templates/bad.json",
                R"({"name": "B", "children": [{"template": "bad"}]})",
                "templates/bad.json: /children/0/template: template \"bad\" contains itself"},
        BadFile{
            "bad_override_path", "templates/bad.json",
            R"({"name": "B", "children": [{"template": "good", "overrides": {"ghost": {"active": false}}}]})",
            "templates/bad.json: /children/0/overrides/ghost: no object \"ghost\" in the nested "
            "template"},
        BadFile{"unknown_key", "templates/bad.json",
                R"({"name": "B", "children": [{"nmae": "typo"}]})",
                "templates/bad.json: /children/0/nmae: unknown key"},
        BadFile{
            "bad_transform", "templates/bad.json",
            R"({"name": "B", "transform": {"position": [1, 2]}})",
            "templates/bad.json: /transform/position: expected a list of 3 numbers, got a list"},
        BadFile{"asset_unknown_type", "config/bad.json", R"({"type": "Spaceship", "name": "X"})",
                "config/bad.json: /type: unknown asset type \"Spaceship\""},
        BadFile{
            "asset_bad_field", "config/bad.json",
            R"({"assets": [{"type": "ProbeAsset", "name": "A"}, {"type": "ProbeAsset", "name": "B", "fields": {"Speed": "x"}}]})",
            "config/bad.json: /assets/1/fields/Speed: expected a number, got \"x\""},
        // Numbers the C++ field cannot hold are refused, never wrapped or made infinite.
        BadFile{"beyond_double", "templates/bad.json",
                R"({"name": "B", "transform": {"position": [1e400, 0, 0]}})",
                "templates/bad.json: not valid content JSON: number overflow parsing '1e400'"},
        BadFile{"float_beyond_int", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Count": 1e10}]})",
                "templates/bad.json: /components/0/Count: expected a whole number from "
                "-2147483648 to 2147483647, got 10000000000.0"},
        BadFile{"integer_beyond_int", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Count": -4294967298}]})",
                "templates/bad.json: /components/0/Count: expected a whole number from "
                "-2147483648 to 2147483647, got -4294967298"},
        BadFile{"layer_wrapping", "templates/bad.json", R"({"name": "B", "layer": 4294967298})",
                "templates/bad.json: /layer: expected a whole number from 0 to 31, got "
                "4294967298"},
        BadFile{"enum_number", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Mode": 7}]})",
                "templates/bad.json: /components/0/Mode: no value 7 in enum(Slow|Fast)"},
        BadFile{"float_overflow", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Offset": [0, 1e39, 0]}]})",
                "templates/bad.json: /components/0/Offset/1: expected a number from "
                "-3.4028234663852886e+38 to 3.4028234663852886e+38, got 1e+39"},
        BadFile{"transform_overflow", "templates/bad.json",
                R"({"name": "B", "transform": {"scale": [1, 1, -1e39]}})",
                "templates/bad.json: /transform/scale/2: expected a number from "
                "-3.4028234663852886e+38 to 3.4028234663852886e+38, got -1e+39"},
        BadFile{"asset_float_overflow", "config/bad.json",
                R"({"type": "ProbeAsset", "name": "A", "fields": {"Speed": 1e300}})",
                "config/bad.json: /fields/Speed: expected a number from "
                "-3.4028234663852886e+38 to 3.4028234663852886e+38, got 1e+300"},
        BadFile{"beyond_field_range", "templates/bad.json",
                R"({"name": "B", "components": [{"type": "Probe", "Radius": -0.5}]})",
                "templates/bad.json: /components/0/Radius: expected Radius from 0.0 to 100.0, "
                "got -0.5"},
        BadFile{"tag_without_component", "templates/bad.json",
                R"({"name": "B", "children": [{"name": "kid", "tag": "probed"}]})",
                "templates/bad.json: object 'B/kid' is tagged \"probed\" but has no Probe"},
        BadFile{"asset_object_ref", "config/bad.json",
                R"({"type": "ProbeAsset", "name": "A", "fields": {"Next": {"ref": "x"}}})",
                "config/bad.json: /fields/Next: object references are not allowed here (only "
                "assets and templates)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nesting deep enough to overflow a recursive loader is refused with the place it got too deep,
// for objects nested in children and for lists nested in an asset's fields.
TEST(ContentErrorsFollow, DeepNestingIsRefusedWithItsPlace) {
    RegisterProbes();
    lstest::TempDir temp("ls_content_deep_");
    const auto& dir = temp.Path();
    std::filesystem::create_directories(dir / "templates");
    std::filesystem::create_directories(dir / "config");
    std::string children, lists;
    // Each round of children opens two levels, an object and its list, while each round of lists
    // opens one. Both end up far beyond the limit.
    for (int i = 0; i < 10000; ++i) {
        children += R"({"name": "x", "children": [)";
        lists += "[";
    }
    for (int i = 0; i < 10000; ++i) {
        // The closers mirror the openers, list before object, so the text is well-formed JSON and
        // depth is the only reason to refuse the template.
        children += "]}";
        lists += "]";
    }
    std::ofstream(dir / "templates/deep.json") << children;
    std::ofstream(dir / "config/deep.json")
        << R"({"type": "ProbeAsset", "name": "D", "fields": {"Speed": )" << lists << "}}";
    std::ofstream(dir / "templates/fine.json") << R"({"name": "Fine"})";

    ls::ContentLibrary library;
    EXPECT_FALSE(library.Load(dir));
    // One error for each deep file: loading stops at the place where the limit is passed and does
    // not report the levels below it.
    ASSERT_EQ(library.Errors().size(), 2u);
    // The place is the last object or list opened within the limit.
    std::string deepChildren, deepLists = "/fields/Speed";
    // With the root object as level 0, each "/children/0" goes down two levels, so 64 of them
    // reach level 128. /fields/Speed is already at level 2, so 126 more "/0" steps reach the same
    // depth.
    for (size_t i = 0; i < ls::MaxContentDepth / 2; ++i)
        deepChildren += "/children/0";
    for (size_t i = 0; i < ls::MaxContentDepth - 2; ++i)
        deepLists += "/0";
    // The order is part of the check: the error from config comes ahead of the one from templates.
    EXPECT_EQ(library.Errors()[0].ToString(),
              "config/deep.json: " + deepLists + ": nested more than 128 deep");
    EXPECT_EQ(library.Errors()[1].ToString(),
              "templates/deep.json: " + deepChildren + ": nested more than 128 deep");
    EXPECT_NE(library.FindTemplate("fine"), nullptr);
}

// The error is expected under the outer file, templates/user.json, because that is where the
// refused template is named. This differs from the rope test, where the nested template is good
// and its failing reference is reported under its own file.
TEST(ContentErrorsFollow, TemplateNestingARefusedTemplateIsRefusedToo) {
    RegisterProbes();
    ls::ContentLibrary library;
    library.AddTemplate("broken", R"({"name": "X", "components": [{"type": "Nope"}]})"_json,
                        "templates/broken.json");
    library.AddTemplate("user", R"({"name": "U", "children": [{"template": "broken"}]})"_json,
                        "templates/user.json");
    ls::World world;
    std::vector<ls::ContentError> errors;
    // The user template can be found although what it nests was refused. The failure shows up at
    // build time, as a null result with the reason in errors and no objects left in the world.
    EXPECT_EQ(ls::Instantiate(world, *library.FindTemplate("user"), nullptr, &errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].File, "templates/user.json");
    EXPECT_TRUE(world.Roots().empty()) << "nothing half-built is left behind";
}

} // namespace
