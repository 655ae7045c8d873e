// Materials (named properties, sharing, content), the scene's render settings and what the
// gather puts into a RenderFrame.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/content/content.hpp"
#include "platform/render/render.hpp"

namespace ls {
// Declared by hand because the tests below call it directly, before they load content that names
// its types as strings, such as "Material" or "MeshRenderer".
void RegisterRenderTypes();
}

namespace {

TEST(Material, NamedPropertiesAreReadSetAndAdded) {
    ls::World world;
    // Add takes the unique_ptr, so the world's asset store owns the material from here on. The
    // cast is needed to reach Material's own members through what Add returns.
    auto& sky = static_cast<ls::Material&>(world.Assets().Add(std::make_unique<ls::Material>()));
    sky.SetColor("_SkyColor1", ls::Color::FromHex(0x5AA9F0));
    sky.SetFloat("_SkyExponent1", 2.5f);
    sky.SetFloat("_SkyExponent1", 3.0f); // replaces, does not add
    sky.SetColor(ls::Color::FromHex(0x123456));

    EXPECT_EQ(sky.GetColor("_SkyColor1"), ls::Color::FromHex(0x5AA9F0));
    EXPECT_FLOAT_EQ(sky.GetFloat("_SkyExponent1"), 3.0f);
    // GetFloat alone could still give 3.0 with a second entry appended; the size shows that the
    // first entry was overwritten.
    EXPECT_EQ(sky.Floats.size(), 1u);
    EXPECT_EQ(sky.GetColor("_Color"), ls::Color::FromHex(0x123456)); // the main colour by name
    // The link works both ways: writing "_Color" by name also changes what the unnamed getter
    // returns.
    sky.SetColor("_Color", ls::Color::White());
    EXPECT_EQ(sky.GetColor(), ls::Color::White());

    struct Case {
        const char* name;
        bool has;
    };
    // "_SkyColor2" differs from a stored name only in its last character, so a prefix match would
    // fail here, and the empty name must match nothing.
    for (Case c : {Case{"_SkyColor1", true}, Case{"_SkyExponent1", true}, Case{"_Color", true},
                   Case{"_SkyColor2", false}, Case{"", false}})
        EXPECT_EQ(sky.HasProperty(c.name), c.has) << c.name;
    // The second argument is what the getter returns for an unknown name. Clear and 7 equal
    // nothing stored above, so they can only come from the fallback.
    EXPECT_EQ(sky.GetColor("_Missing", ls::Color::Clear()), ls::Color::Clear());
    EXPECT_FLOAT_EQ(sky.GetFloat("_Missing", 7), 7);
}

// Builds a small level the way content does: register the types, add and load the materials, then
// instantiate a template that refers to them by name. Both road pieces use Road as their first
// material, which the sharing test depends on. A failed ASSERT in SetUp keeps the test body from
// running, so the tests can use level without a null check.
struct ContentScene : ::testing::Test {
    ls::ContentLibrary library;
    ls::World world;
    ls::GameObject* level = nullptr;
    void SetUp() override {
        ls::RegisterRenderTypes();
        ASSERT_TRUE(library.AddAssets(R"({"assets": [
            {"type": "Material", "name": "Road", "fields": {"Color": "#5C6470"}},
            {"type": "Material", "name": "Kerb", "fields": {"Color": "#B9A27F"}},
            {"type": "Material", "name": "Sky", "fields": {
                "Colors": [{"Name": "_SkyColor1", "Value": "#5AA9F0"}, {"Name": "_SkyColor2", "Value": "#CDE8FF"},
                           {"Name": "_SkyColor3", "Value": "#F2F7FF"}],
                "Floats": [{"Name": "_SkyExponent1", "Value": 1.5}, {"Name": "_SkyExponent2", "Value": 0.5}]}}
        ]})"_json,
                                      "materials/test.json"));
        ASSERT_TRUE(library.LoadAssets(world));
        // The child order matters: road1 becomes meshes[0] and road2 becomes meshes[1] in the
        // gathered frame, and GetChild(1) is road2.
        ASSERT_TRUE(library.AddTemplate("level", R"({
            "name": "Level",
            "components": [{"type": "RenderSettings", "FogColor": "#CDE8FF", "FogStart": 5.2,
                            "FogEnd": 74.5, "Skybox": {"asset": "Sky"}}],
            "children": [
                {"name": "road1", "transform": {"position": [0, 0, 10]},
                 "components": [{"type": "MeshRenderer", "Mesh": "Plane", "Materials": [{"asset": "Road"}]}]},
                {"name": "road2", "transform": {"position": [0, 0, 20], "scale": [2, 1, 2]},
                 "components": [{"type": "MeshRenderer", "Mesh": "Box", "Materials": [{"asset": "Road"}, {"asset": "Kerb"}]}]}
            ]
        })"_json,
                                        "levels/level.json"));
        level = ls::Instantiate(world, *library.FindTemplate("level"));
        ASSERT_NE(level, nullptr);
    }
    // Calls the gather directly on a new frame, with no world step. A change to the scene shows
    // only in the next call, so a test can compare frames from before and after it.
    ls::RenderFrame Gather() {
        ls::RenderFrame frame;
        ls::GatherScene(world, frame);
        return frame;
    }
};

TEST_F(ContentScene, RecolouringASharedMaterialChangesEveryRendererUsingIt) {
    auto* road = world.Assets().Find<ls::Material>("Road");
    ASSERT_NE(road, nullptr);
    ls::RenderFrame before = Gather();
    ASSERT_EQ(before.meshes.size(), 2u);
    EXPECT_EQ(before.meshes[0].mesh, ls::PrimitiveMesh::Plane);
    EXPECT_EQ(before.meshes[0].color, ls::Color::FromHex(0x5C6470));
    EXPECT_EQ(before.meshes[1].color, ls::Color::FromHex(0x5C6470)); // the first material draws

    // Both renderers refer to this one Material object, so a single call changes both draws and
    // neither renderer has to be touched.
    road->SetColor(ls::Color::FromHex(0x4E4A5A)); // a colour scheme, in place
    ls::RenderFrame after = Gather();
    EXPECT_EQ(after.meshes[0].color, ls::Color::FromHex(0x4E4A5A));
    EXPECT_EQ(after.meshes[1].color, ls::Color::FromHex(0x4E4A5A));

    // Assigning a material to one renderer changes that one only.
    auto* second =
        level->GetTransform().GetChild(1)->GetGameObject().GetComponent<ls::MeshRenderer>();
    // Kerb already sat in road2's second slot without being drawn. The draw's change from 4E4A5A
    // to B9A27F shows that SetMaterial acts on the slot that is drawn.
    second->SetMaterial(world.Assets().Find<ls::Material>("Kerb"));
    after = Gather();
    EXPECT_EQ(after.meshes[0].color, ls::Color::FromHex(0x4E4A5A));
    EXPECT_EQ(after.meshes[1].color, ls::Color::FromHex(0xB9A27F));
    // The draw carries the renderer's world matrix, here with the template's position z 20 and
    // scale (2, 1, 2).
    EXPECT_EQ(after.meshes[1].model, second->GetTransform().LocalToWorld());
}

TEST_F(ContentScene, FogAndSkyComeFromTheSceneSettingsAndItsSkyMaterial) {
    ls::RenderFrame frame = Gather();
    // The template gives only a colour, a start and an end, so the fog is on without an explicit
    // flag once a settings component is present.
    EXPECT_TRUE(frame.fog.enabled);
    EXPECT_EQ(frame.fog.color, ls::Color::FromHex(0xCDE8FF));
    EXPECT_FLOAT_EQ(frame.fog.start, 5.2f);
    EXPECT_FLOAT_EQ(frame.fog.end, 74.5f);
    // The sky material's numbered colours map from top to bottom: _SkyColor1 is the top,
    // _SkyColor2 the horizon and _SkyColor3 the bottom.
    EXPECT_EQ(frame.sky.top, ls::Color::FromHex(0x5AA9F0));
    EXPECT_EQ(frame.sky.horizon, ls::Color::FromHex(0xCDE8FF));
    EXPECT_EQ(frame.sky.bottom, ls::Color::FromHex(0xF2F7FF));
    EXPECT_FLOAT_EQ(frame.sky.exponent1, 1.5f);
    EXPECT_FLOAT_EQ(frame.sky.exponent2, 0.5f);

    // The colour scheme's steps on the sky material and the fog show in the next frame.
    auto* settings = ls::RenderSettings::Find(&world);
    ASSERT_NE(settings, nullptr);
    // Skybox refers to the loaded Sky material, so it is edited in place and needs no
    // reassignment.
    settings->Skybox->SetColor("_SkyColor1", ls::Color::FromHex(0x3B4C9B));
    settings->FogEnd = 100;
    frame = Gather();
    EXPECT_EQ(frame.sky.top, ls::Color::FromHex(0x3B4C9B));
    EXPECT_FLOAT_EQ(frame.fog.end, 100);

    // Without settings, the frame's defaults.
    level->SetActive(false);
    // RenderSettings sits on the level's root and the renderers on its children, so switching off
    // the root removes both at once. The expected values come from default-constructed structs, so
    // the check still holds if a default changes.
    frame = Gather();
    EXPECT_EQ(frame.fog.color, ls::FogSettings{}.color);
    EXPECT_EQ(frame.sky.top, ls::SkyGradient{}.top);
    EXPECT_TRUE(frame.meshes.empty());
}

// Runs the gather as a world system, so the frame is filled by Step and not by a direct call. The
// scene mixes renderers that must show with ones that must be left out.
TEST(RenderGather, GathersActiveRenderersCameraAndExtraPassesEveryFrame) {
    ls::LogCapture log;
    ls::World world;
    auto& gather = world.AddSystem<ls::RenderGather>();
    int passes = 0;
    // The extra pass writes into the same frame as the built-in gathering, and counts its calls
    // through the captured reference.
    gather.AddPass([&](ls::World&, ls::RenderFrame& f) {
        ++passes;
        f.uiRects.push_back({});
    });

    auto& road = static_cast<ls::Material&>(world.Assets().Add(std::make_unique<ls::Material>()));
    road.SetColor(ls::Color::FromHex(0x5C6470));
    auto& shown = world.CreateGameObject("shown").AddComponent<ls::MeshRenderer>();
    shown.Mesh = ls::PrimitiveMesh::Capsule;
    shown.SetMaterial(&road);
    // Nothing is assigned here, yet the renderer still draws, in white, as meshes[1].
    world.CreateGameObject("noMaterial").AddComponent<ls::MeshRenderer>();
    ls::GameObject& off = world.CreateGameObject("off");
    off.AddComponent<ls::MeshRenderer>();
    off.SetActive(false);
    // Here the object stays active and only the component is off, unlike "off" above; both cases
    // must be skipped.
    world.CreateGameObject("disabled").AddComponent<ls::MeshRenderer>().SetEnabled(false);

    auto& print = world.CreateGameObject("footprint").AddComponent<ls::SpriteRenderer>();
    print.Shape = ls::SpriteShape::Footprint;
    print.SetColor(ls::Color(0.2f, 0.2f, 0.2f, 0.6f));
    // A sprite with zero alpha is left out of the frame, so only the footprint is counted below.
    world.CreateGameObject("faded").AddComponent<ls::SpriteRenderer>().SetAlpha(0);

    ls::GameObject& bus = world.CreateGameObject("seats");
    bus.GetTransform().SetPosition({0, 4, 150});
    bus.AddComponent<ls::TextLabel3D>().SetText("3");

    ls::GameObject& cam = world.CreateGameObject("Main Camera");
    cam.AddComponent<ls::Camera>().FieldOfView = 60;
    cam.GetTransform().SetPosition({1, 5, -7});

    // Two steps are needed to tell clearing from piling up: without clearing, uiRects would hold 2
    // entries after the second step.
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    const ls::RenderFrame& f = gather.Frame();
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(f.uiRects.size(), 1u); // cleared each frame, not piled up
    // Of the four mesh renderers, "shown" and "noMaterial" remain, in the order they were created.
    ASSERT_EQ(f.meshes.size(), 2u);
    EXPECT_EQ(f.meshes[0].mesh, ls::PrimitiveMesh::Capsule);
    EXPECT_EQ(f.meshes[0].color, ls::Color::FromHex(0x5C6470));
    EXPECT_EQ(f.meshes[1].color, ls::Color::White());
    ASSERT_EQ(f.sprites.size(), 1u);
    EXPECT_EQ(f.sprites[0].shape, ls::SpriteShape::Footprint);
    EXPECT_FLOAT_EQ(f.sprites[0].color.a, 0.6f);
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0].text, "3");
    EXPECT_EQ(f.texts[0].position, glm::vec3(0, 4, 150));
    EXPECT_EQ(f.camera.position, glm::vec3(1, 5, -7));
    EXPECT_FLOAT_EQ(f.camera.fieldOfView, 60);

    // A material that is gone draws white and breaks nothing.
    world.Assets().Clear();
    // The capsule's renderer still refers to the dropped material, so this gather must notice that
    // it is gone. The local road reference must not be used from here on.
    world.Step(1.0f / 60);
    EXPECT_EQ(gather.Frame().meshes[0].color, ls::Color::White());
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 0);
}

// Reads the real material files from the content directory, whose path the build supplies as a
// macro, so a broken or renamed material fails here.
TEST(MaterialContent, EveryShippedMaterialLoads) {
    ls::RegisterRenderTypes();
    ls::ContentLibrary library;
    const std::filesystem::path dir = std::filesystem::path(LASTSEAT_CONTENT_DIR) / "materials";
    int files = 0;
    // The iterator throws if the directory is missing, which also fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off by the last argument, malformed JSON gives a discarded value.
        // The EXPECT below can then name the file, and the loop goes on to the next one.
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << entry.path();
        EXPECT_TRUE(library.AddAssets(json, "materials/" + entry.path().filename().string()))
            << entry.path();
        ++files;
    }
    ls::World world;
    ASSERT_TRUE(library.LoadAssets(world));
    for (const char* name :
         {"Road", "Footpath", "Kerb", "Ground", "Sky", "BusYellow", "PlayerShirt"})
        EXPECT_NE(world.Assets().Find<ls::Material>(name), nullptr) << name;
    // The sky starts as the Morning scheme and offers the five gradient properties.
    const auto* sky = world.Assets().Find<ls::Material>("Sky");
    ASSERT_NE(sky, nullptr);
    // The getters return a fallback for an unknown name and would hide a missing property, so
    // HasProperty is asked instead.
    for (const char* p :
         {"_SkyColor1", "_SkyExponent1", "_SkyColor2", "_SkyColor3", "_SkyExponent2"})
        EXPECT_TRUE(sky->HasProperty(p)) << p;
    EXPECT_EQ(sky->GetColor("_SkyColor1"), ls::Color::FromHex(0x5AA9F0));
    EXPECT_GT(files, 0);
}

} // namespace
